#pragma once
// The error message of a write, run in this process or in a child process
// as the user "nobody" (root may write into any folder).
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>
#include <string>

// Runs the write, in a child process as the user "nobody" where `asNobody`
// (root may write into any folder); the error message, empty when written.
inline QString FailureOf(const std::function<void()>& write, bool asNobody = false) {
  if (!asNobody) {
    try {
      write();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return {};
  }
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string message;
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
      message = "cannot become nobody";
    } else {
      try {
        write();
      } catch (const std::runtime_error& e) {
        message = e.what();
      }
    }
    (void)!::write(pipeFds[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  QByteArray got;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, int(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return QString::fromUtf8(got);
}
