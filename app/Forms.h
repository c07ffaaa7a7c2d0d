#pragma once

// Creates the program's forms once, in the start-up order, the main window first. Returns false
// when the main window could not connect its database or open its tables: the error box has
// said why, and the program must end.
bool CreateForms();
