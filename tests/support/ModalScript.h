#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TForm;

// Answers modal forms and message boxes in tests. Arm the steps before the command that shows
// the forms; each modal form, as it is shown, takes the next step, which runs inside its modal
// loop and usually ends by clicking a button. A modal form shown with no step left fails the
// test and is closed with Cancel. When the deadline passes, every open modal form is closed
// and the test fails, so no run can hang. Steps left unused when the returned object goes out
// of scope fail the test.
//
//     auto script = ModalScript::Arm({
//         [](TForm& f) { ModalScript::setText(f, "EOld", "x"); ModalScript::click(f, "BitBtn1"); },
//         [](TForm& box) { EXPECT_EQ(ModalScript::messageText(box), "Heslo bolo zmenene.."); ModalScript::answer(box, IDOK); },
//     });
namespace ModalScript {

using Step = std::function<void(TForm& form)>;
using Clock = std::chrono::milliseconds;

class Armed {
public:
    Armed(std::vector<Step> steps, Clock deadline);
    Armed(Armed&&) noexcept;
    Armed& operator=(Armed&&) noexcept;
    ~Armed();

    // Steps not yet taken.
    int Pending() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

[[nodiscard]] Armed Arm(std::vector<Step> steps, Clock deadline = std::chrono::seconds(10));

// Installs the seam's hook; the shared test main calls it once.
void Install();

// Helpers for steps and tests; controls are found by objectName below root, and a missing
// control fails the test.
QWidget* find(QWidget& root, const QString& name);
template <class T>
T* find(QWidget& root, const QString& name)
{
    return dynamic_cast<T*>(find(root, name));
}
// The text of an edit, spin edit, combo box, label, button or group.
QString text(QWidget& root, const QString& name);
// Replaces an edit's text as a paste would (no key filter).
void setText(QWidget& root, const QString& name, const QString& text);
// Types the characters one key press at a time into the control (key filters run).
void typeText(QWidget& root, const QString& name, const QString& text);
// Puts the text on the clipboard and pastes it into the control with Ctrl+V.
void paste(QWidget& root, const QString& name, const QString& text);
// A key press (Qt::Key_Return, Qt::Key_Escape, ...) to the focused control of the window.
void pressKey(QWidget& root, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Focuses the control and clicks it as the mouse would (buttons, radio buttons, check boxes).
void click(QWidget& root, const QString& name);
// Chooses an item as the user would: a radio group's button, or a combo box's item (which
// emits activated, the signal of a user's choice).
void chooseItem(QWidget& root, const QString& name, int index);
// Moves the focus to the control as a mouse click would.
void focus(QWidget& root, const QString& name);
// Closes the window as its frame's close box would.
void closeWindow(TForm& form);

// The colours a control is painted in, from a picture of it: the one it shows most (its
// background) and its darkest one (its text, where the text is the darker).
struct Painted {
    QColor background;
    QColor darkest;
};
Painted paintedColours(QWidget& root, const QString& name);

// What a grid (a table view) draws in one column, top to bottom: the rows on screen, whole or
// in part, once it has painted and read what the painting asked for; a cell being edited
// draws its editor's text.
QStringList drawnColumn(QWidget& root, const QString& name, int column = 0);
// Checks that a grid draws the rows of a list one after the other, with nothing missing or put
// between: the whole list when it fits the grid, else a run of several rows of it, short of
// the whole. Returns what is drawn.
QStringList expectDrawnRun(QWidget& root, const QString& name, const QStringList& list, bool fits, int column = 0);

// Message boxes.
bool isMessageBox(const TForm& form);
QString messageText(TForm& form);
// Clicks the button that gives the result (IDOK, IDCANCEL, IDYES, IDNO).
void answer(TForm& form, int result);
// A step that checks a message box's text and answers it.
Step expectMessage(const QString& text, int result);

}  // namespace ModalScript
