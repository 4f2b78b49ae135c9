#pragma once
#include <QStringList>

class QLabel;
class QWidget;

// The read-only cream-coloured notes of the option pages, one word a line.
QLabel* OptionNote(QWidget* parent, const QStringList& lines);
