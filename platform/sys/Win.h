#pragma once

#include <QString>

// The system calls of the program: the font resource calls, the system directory, deleting a
// file and starting a program. File names without a directory resolve against the current
// directory.

// Show mode of WinExec. The started program places its own windows, so every mode acts alike.
constexpr int SW_SHOW = 5;

// The directory that the program copies its face into: the user's own font directory,
// created when missing.
QString GetSystemDirectory();

// Deletes a file; false when it is missing or cannot be deleted.
bool DeleteFile(const QString& fileName);

// Writes the resource file that names a TrueType file for AddFontResource. The font file is
// fontFile inside path, or fontFile alone when path is empty. Fails, writing nothing, when the
// font file is no TrueType file or the resource file exists already. The faces of this program
// are never seen by other programs, so every face is hidden whatever `hidden` says.
bool CreateScalableFontResource(int hidden, const QString& resourceFile, const QString& fontFile,
                                const QString& path);

// Registers the face that a resource file names; returns the number of faces added, 0 on
// failure. Needs a QGuiApplication. Each successful call needs its own RemoveFontResource.
int AddFontResource(const QString& resourceFile);

// Undoes the last AddFontResource of that resource file; false when none is left to undo.
bool RemoveFontResource(const QString& resourceFile);

// Tells the application and its top-level windows that the fonts have changed.
void BroadcastFontChange();

// Starts a program from a command line (program, then arguments; quotes group) and does not
// wait for it. Returns 33 when it started, 2 when it could not be started: above 31 means
// started. A program without a directory is looked for in the current directory first, then
// on the search path.
int WinExec(const QString& commandLine, int show);
