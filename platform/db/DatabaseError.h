#pragma once

#include <QString>
#include <stdexcept>

// Every failure of the database layer: a missing, locked, read-only or damaged table file,
// a refused post, a field that does not exist. The message names the table and the fault.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};
