#pragma once
// The texts of the readers' and writers' messages, in the language of the
// program that shows them: English for korvelin-convert and the engine
// tests, Russian in the editor's window, like the rest of its texts.
//
// Each message is written in the code in English, with {1}, {2}, ... where
// its arguments go; the one table of Messages.cpp holds its Russian text.
// A text the table lacks stays English.
#include <initializer_list>
#include <string>
#include <string_view>

namespace formats {

enum class Language { kEnglish, kRussian };
void SetMessageLanguage(Language language);
Language MessageLanguage();

// The message in the current language, its arguments put in.
std::string Tr(std::string_view english, std::initializer_list<std::string> args = {});
// The system's reason for an error number (strerror), in the current language.
std::string SystemReason(int error);

// A reader's or writer's message with the file it is about: the message as
// it is where it names the file already, else "Cannot open <path>:" (or
// "Cannot save") on a line before it.
enum class FileAction { kOpen, kSave };
std::string AboutFile(FileAction action, const std::string& path, const std::string& message);

}  // namespace formats
