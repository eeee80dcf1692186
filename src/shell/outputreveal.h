#pragma once
// Shows the user where a run put its outputs: the file manager opens their
// folders with the outputs selected, and where no file manager answers, an
// alert names the folders. Folders are never handed to the desktop's default
// application for folders, which may be any program (even this one).

#include <QStringList>

class QWidget;

namespace OutputReveal {

// The folders holding `outputs`, each once, in the order first met.
QStringList foldersOf(const QStringList &outputs);

// The alert's text naming `folders`.
QString whereText(const QStringList &folders);

// Whether a file manager on the session bus can show files.
bool fileManagerAvailable();

// Asks the file manager to show `outputs` (at most the first few folders'
// worth); when it cannot, tells the user where they are, on `parent`.
void reveal(QWidget *parent, const QStringList &outputs);

} // namespace OutputReveal
