/*
 * Reports a path set through SetExeName, or Qt's application path while that is empty, so setting
 * an empty path restores Qt's.
 */
#include "platform/sys/Program.h"

#include <QCoreApplication>

namespace {

QString& overridden()
{
    static QString path;
    return path;
}

}  // namespace

QString ExeName() { return overridden().isEmpty() ? QCoreApplication::applicationFilePath() : overridden(); }

void SetExeName(const QString& path) { overridden() = path; }
