/*
 * Keeps the message as UTF-8, the encoding Message() reads back.
 */
#include "platform/db/DatabaseError.h"

EDatabaseError::EDatabaseError(const QString& message) : std::runtime_error(message.toStdString()) {}
