#pragma once

// Creates the program's forms once, in the start-up order, the main window first, after the
// tables have been checked. Returns false when the program cannot go on: a table is at fault,
// the main window could not connect its database or open its tables, or a form could not be
// created. The error box has then said why, and the program must end.
bool CreateForms();

// The program's main block after the application object: title, forms, message loop. Returns
// the exit code: 0 after the main window has closed, 1 when the start failed.
int RunProgram();
