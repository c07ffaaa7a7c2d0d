/*
 * Checks the life of forms: how a modal form gets its result, the order of its show, query and
 * close events, what message boxes answer, how outer and client sizes relate, and how closing the
 * main form ends the program. In the modal tests, Arm() takes one step per expected modal form, in
 * the order they open; ShowModal() or MessageBox() then blocks while the step acts on the form
 * from inside. Dialog is the common subject, and its log is what the order checks read. Two tests
 * intercept the failures that the harness itself reports, for a form that hangs and for one nobody
 * expected.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalSeam.h"
#include "support/ModalScript.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStyle>
#include <QStringList>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace ModalScript;

namespace {

// A small password dialog: an edit, OK (default) and Cancel (Esc), and a log of its events.
class Dialog : public TForm {
public:
    Dialog() : TForm(QStringLiteral("FDialog"))
    {
        SetCaption(QStringLiteral("Heslo"));
        SetClientSize(200, 100);
        edit = new TEdit(Client(), QStringLiteral("EOld"));
        edit->setGeometry(10, 10, 120, 22);
        ok = new TBitBtn(Client(), QStringLiteral("BBOk"));
        // The kind supplies the button's modal result and its key: bkOK answers Enter with mrOk,
        // bkCancel answers Esc with mrCancel.
        ok->SetKind(TBitBtnKind::bkOK);
        ok->setGeometry(10, 60, 75, 25);
        cancel = new TBitBtn(Client(), QStringLiteral("BBCancel"));
        cancel->SetKind(TBitBtnKind::bkCancel);
        cancel->setGeometry(100, 60, 75, 25);
        OnShow = [this] { log << "show"; };
        // Logs before it decides, so a refused attempt to close leaves a "query" too.
        OnCloseQuery = [this](bool& canClose) {
            log << "query";
            canClose = allowClose;
        };
        OnClose = [this](TCloseAction&) { log << "close"; };
    }

    TEdit* edit;
    TBitBtn* ok;
    TBitBtn* cancel;
    QStringList log;
    // Tests set this to false to make the form refuse to close.
    bool allowClose = true;
};

TEST(ModalFormTest, ScriptAnswersTheFormAndEventsRunInOrder)
{
    Dialog dialog;
    // Runs inside ShowModal(), once the form is up; the click on OK is what lets the call below
    // return.
    auto script = Arm({[](TForm& f) {
        EXPECT_EQ(f.objectName(), "FDialog");
        setText(f, "EOld", "tajne");
        click(f, "BBOk");
    }});
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(dialog.edit->Text(), "tajne");
    // The query comes before the close even when a button ends the form.
    EXPECT_EQ(dialog.log, QStringList({"show", "query", "close"}));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ModalFormTest, KeysWorkTheDefaultAndCancelButtonsAndTheFrameGivesCancel)
{
    struct Case {
        const char* what;
        std::function<void(TForm&)> action;
        int result;
    };
    const Case cases[] = {
        {"Enter", [](TForm& f) { pressKey(f, Qt::Key_Return); }, mrOk},
        {"Esc", [](TForm& f) { pressKey(f, Qt::Key_Escape); }, mrCancel},
        {"frame", [](TForm& f) { closeWindow(f); }, mrCancel},
        {"Close()", [](TForm& f) { f.Close(); }, mrCancel},
    };
    // A fresh dialog for each case, so no result or log entry carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog dialog;
        auto script = Arm({[&](TForm& f) {
            // With the focus in the edit, Enter and Esc must find their buttons from a control
            // that is not a button.
            focus(f, "EOld");
            c.action(f);
        }});
        EXPECT_EQ(dialog.ShowModal(), c.result);
    }
}

TEST(ModalFormTest, EscWithoutCancelButtonDoesNothing)
{
    Dialog dialog;
    // Takes away only the button's claim on Esc; it can still be clicked.
    dialog.cancel->SetCancel(false);
    auto script = Arm({[&](TForm& f) {
        pressKey(f, Qt::Key_Escape);
        // Lets a close that was merely queued take effect, so that the check for a still open form
        // means something.
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.Modal());
        // The step has to end the form itself, or ShowModal() would run on until the deadline.
        click(f, "BBOk");
    }});
    EXPECT_EQ(dialog.ShowModal(), mrOk);
}

TEST(ModalFormTest, CloseQueryRefusesTheFrameCloseAndTheResultGoesBackToZero)
{
    Dialog dialog;
    dialog.allowClose = false;
    auto script = Arm({[&](TForm& f) {
        closeWindow(f);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.isVisible());
        // Closing by the frame set a result. The refusal must clear it, as a result left standing
        // would count as a wish to close.
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(dialog.log, QStringList({"show", "query"}));
        dialog.allowClose = true;
        closeWindow(f);
    }});
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    // One step makes both attempts: the refused one adds only a query, the second a query and the
    // close.
    EXPECT_EQ(dialog.log, QStringList({"show", "query", "query", "close"}));
}

TEST(ModalFormTest, ButtonGivesItsResultBeforeItsHandlerRuns)
{
    // The handler fails: the error shows, and the form still closes with the button's result.
    Dialog dialog;
    // The button stores mrOk in the form first and calls the handler afterwards, so the handler
    // can already read it.
    dialog.ok->OnClick = [&] {
        EXPECT_EQ(dialog.ModalResult(), mrOk);
        throw std::runtime_error("zápis zlyhal");
    };
    // Two steps for two modal forms: the dialog, then the error box that opens while the click of
    // the first step is still running.
    auto script = Arm({[](TForm& f) { click(f, "BBOk"); }, expectMessage("zápis zlyhal", IDOK)});
    EXPECT_EQ(dialog.ShowModal(), mrOk);
}

TEST(ModalFormTest, HandlerMayTakeTheResultBack)
{
    Dialog dialog;
    // The result is already mrOk at this point. Setting it back to mrNone keeps the dialog open,
    // and only the later click on Cancel ends it.
    dialog.ok->OnClick = [&] { dialog.SetModalResult(mrNone); };
    auto script = Arm({[](TForm& f) {
        click(f, "BBOk");
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.Modal());
        click(f, "BBCancel");
    }});
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

TEST(ModalFormTest, NestedMessageBoxFinishesBeforeTheFormBeneathCloses)
{
    Dialog dialog;
    int reply = 0;
    dialog.ok->OnClick = [&] {
        reply = Application().MessageBox("Uložiť?", "Otázka", MB_YESNO | MB_ICONQUESTION);
        // The box has been answered, but the dialog acts on its own mrOk only after this handler
        // returns.
        EXPECT_TRUE(dialog.isVisible());
    };
    auto script = Arm({[](TForm& f) { click(f, "BBOk"); },
                       [](TForm& box) {
                           EXPECT_TRUE(isMessageBox(box));
                           EXPECT_EQ(box.Caption(), "Otázka");
                           answer(box, IDNO);
                       }});
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    // The box's answer goes to the handler alone; the dialog still returns the result of its OK
    // button.
    EXPECT_EQ(reply, IDNO);
    EXPECT_EQ(Application().LastMessage(), "Uložiť?");
    EXPECT_EQ(Application().LastMessageCaption(), "Otázka");
}

TEST(ModalFormTest, MessageBoxAnswers)
{
    struct Case {
        int flags;
        int click;
        int result;
    };
    for (const Case& c : {Case{MB_OK, IDOK, IDOK}, Case{MB_OKCANCEL, IDCANCEL, IDCANCEL},
                          Case{MB_YESNO, IDYES, IDYES}, Case{MB_YESNOCANCEL, IDNO, IDNO}}) {
        // Armed anew in each round, since a script covers just the boxes it was given steps for.
        auto script = Arm({expectMessage("Text", c.click)});
        EXPECT_EQ(Application().MessageBox("Text", "Titul", c.flags), c.result);
    }
    // With one OK button, Esc and the frame answer OK; Yes/No cannot be closed but by a button.
    auto script = Arm({[](TForm& box) { pressKey(box, Qt::Key_Escape); },
                       [](TForm& box) { closeWindow(box); },
                       [](TForm& box) {
                           // Neither attempt may close a Yes/No box, as neither would say which
                           // answer was meant; only the button at the end does.
                           closeWindow(box);
                           pressKey(box, Qt::Key_Escape);
                           QCoreApplication::processEvents();
                           EXPECT_TRUE(box.Modal());
                           answer(box, IDYES);
                       }});
    // The three calls use up the three steps in order, so they must stay in step with the list
    // above.
    EXPECT_EQ(Application().MessageBox("a", "", MB_OK), IDOK);
    EXPECT_EQ(Application().MessageBox("b", "", MB_OK), IDOK);
    EXPECT_EQ(Application().MessageBox("c", "", MB_YESNO), IDYES);
}

// A window manager shows a box's caption beside its title-bar buttons (the window's icon,
// minimise, maximise, close), each about as wide as the bar is high: a short message widens
// its box so that the caption shows whole, a long one keeps the box its text needs, and the
// text and the button stay inside.
TEST(ModalFormTest, AMessageBoxIsAtLeastAsWideAsItsCaptionNeeds)
{
    const QString caption = QString::fromUtf8("Ardeko zlúčenín");
    const QString longText = QString::fromUtf8("Súbor Zluc.db v adresári DB sa nedá otvoriť, lebo ho iný program práve zapisuje.");
    struct Shown {
        int width = 0;
        bool inside = false;
    };
    // Opens one box and measures it from inside the step, because the box is gone once
    // MessageBox() returns. Writing to shown by reference works since that call blocks until the
    // step has answered.
    const auto show = [](const QString& text, const QString& title) {
        Shown shown;
        auto script = Arm({[&](TForm& box) {
            shown.width = box.ClientWidth();
            // Child geometry is relative to the client area, so the rectangle starts at (0, 0) and
            // not at the area's own position.
            const QRect client(QPoint(0, 0), box.Client()->size());
            shown.inside = client.contains(find(box, "Message")->geometry()) && client.contains(find(box, "OK")->geometry());
            answer(box, IDOK);
        }});
        Application().MessageBox(text, title, MB_OK);
        return shown;
    };
    const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // Room for the four title-bar buttons, each taken as wide as the bar is high.
    const int buttons = 4 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    for (const char* text : {"Heslo bolo zmenene..", "Heslo nebolo zadané správne", "OK"}) {
        SCOPED_TRACE(text);
        const Shown titled = show(QString::fromUtf8(text), caption);
        EXPECT_GE(titled.width, title.horizontalAdvance(caption) + buttons);
        // The same text without a caption gives a narrower box, which shows that the caption did
        // the widening.
        EXPECT_GT(titled.width, show(QString::fromUtf8(text), QString()).width);
        EXPECT_TRUE(titled.inside);
    }
    const Shown titled = show(longText, caption);
    // Here the text alone needs more room than the caption, so the caption changes nothing.
    EXPECT_EQ(titled.width, show(longText, QString()).width);
    EXPECT_TRUE(titled.inside);
}

// Hung on purpose: nothing closes the form, so the deadline must.
Dialog* hungDialog = nullptr;

TEST(ModalFormTest, DeadlineClosesAHungModalFormAndFailsTheTest)
{
    Dialog dialog;
    hungDialog = &dialog;
    ::testing::TestPartResultArray failures;
    int result = -1;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // The step answers nothing, so only the deadline of 200 ms can end the form.
        auto script = Arm({[](TForm&) {}}, std::chrono::milliseconds(200));
        result = hungDialog->ShowModal();
    }
    // The reporter is out of scope by now, so failures of these checks count as real ones again.
    EXPECT_EQ(result, mrCancel);
    EXPECT_FALSE(dialog.isVisible());
    // Must stop the test on a wrong count, since the next line reads the first entry.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("deadline"), std::string::npos);
    // The form that was closed by force must also leave the list of open modal forms.
    EXPECT_TRUE(ModalSeam::OpenModalForms().isEmpty());
}

TEST(ModalFormTest, UnexpectedModalFormFailsAndIsClosed)
{
    Dialog dialog;
    ::testing::TestPartResultArray failures;
    int result = -1;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // No script is armed: the form must be closed with mrCancel instead of blocking the run,
        // and the failure has to name it.
        result = dialog.ShowModal();
    }
    EXPECT_EQ(result, mrCancel);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("FDialog"), std::string::npos);
}

TEST(ModalFormTest, ShowingAVisibleFormModallyIsRefused)
{
    Dialog dialog;
    // Already shown without being modal, so ShowModal() has to throw rather than show it a second
    // time.
    dialog.Show();
    EXPECT_THROW(dialog.ShowModal(), EInvalidOperation);
    dialog.Hide();
}

TEST(FormTest, OuterSizeKeepsTheClientAreaOfTheLayout)
{
    TForm form;
    auto* menu = new TMainMenu(&form, QStringLiteral("MainMenu1"));
    menu->Add(QStringLiteral("Subor"), QStringLiteral("&Súbor"));
    form.SetMenu(menu);
    form.SetBounds(212, 158, 523, 323);
    // The frame takes 523 - 515 = 8 from the width and, with the menu, 323 - 278 = 45 from the
    // height. The dialog without a menu below loses 8 and 27.
    EXPECT_EQ(form.ClientWidth(), 515);
    EXPECT_EQ(form.ClientHeight(), 278);
    EXPECT_EQ(form.Width(), 523);
    EXPECT_EQ(form.Height(), 323);
    EXPECT_EQ(form.Client()->height(), 278);
    // The client area begins right under the menu bar at its real height, whatever the layout's
    // numbers allow for it.
    EXPECT_EQ(form.Client()->y(), menu->height());

    TForm dialog;
    dialog.SetBorderStyle(TBorderStyle::bsDialog);
    dialog.SetWidth(458);
    dialog.SetHeight(252);
    EXPECT_EQ(dialog.ClientWidth(), 450);
    EXPECT_EQ(dialog.ClientHeight(), 225);
}

TEST(FormTest, ResizeHandlerHoldsTheSize)
{
    TForm form;
    form.SetWidth(494);
    form.SetHeight(285);
    // The handler resizes the form from within a resize and so may be entered again. It settles
    // because it asks for the same size each time.
    form.OnResize = [&] {
        form.SetHeight(285);
        form.SetWidth(494);
    };
    form.Show();
    // Resized past the form's own setters, as a window manager would do it; the second round below
    // goes through SetWidth() and SetHeight().
    form.resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Width(), 494);
    EXPECT_EQ(form.Height(), 285);
    form.SetWidth(700);
    form.SetHeight(300);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Width(), 494);
    EXPECT_EQ(form.Height(), 285);
    form.Hide();
}

TEST(FormTest, MainFormCloseAsksAndEndsTheProgram)
{
    auto* main = new TForm(QStringLiteral("FMain"));
    // The form added first becomes the main form, so the order of the two calls matters.
    Application().AddForm(main);
    auto* other = new TForm(QStringLiteral("FOther"));
    Application().AddForm(other);
    ASSERT_EQ(Application().MainForm(), main);
    bool allow = false;
    QStringList destroyed;
    main->OnCloseQuery = [&](bool& canClose) { canClose = allow; };
    main->OnDestroy = [&] { destroyed << "main"; };
    other->OnDestroy = [&] { destroyed << "other"; };
    main->Show();
    // QWidget's close() must ask OnCloseQuery just as the form's own Close() does further down.
    main->close();  // the frame
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(Application().Terminated());
    allow = true;
    main->Close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(Application().Terminated());
    // Frees the forms in reverse order of adding, the main form last. The test made them with new
    // and must not delete them itself.
    Application().DestroyForms();
    EXPECT_EQ(destroyed, QStringList({"other", "main"}));
    EXPECT_EQ(Application().MainForm(), nullptr);
}

TEST(FormTest, CreateErrorIsShownAndCreationGoesOn)
{
    struct Failing : TForm {
        // The constructor only attaches the handler. It throws later, when CreateForm() runs
        // OnCreate on the finished object.
        Failing() { OnCreate = [] { throw std::runtime_error("tabuľka chýba"); }; }
    };
    Failing* form = nullptr;
    auto script = Arm({expectMessage("tabuľka chýba", IDOK)});
    // The failure is shown in a box and the form is kept, so the variable is filled all the same.
    // The application also clears that variable when it frees the form, so the variable has to
    // live until then.
    Application().CreateForm(form);
    ASSERT_NE(form, nullptr);
    Application().DestroyForms();
    // The variable that named the freed form names none now.
    EXPECT_EQ(form, nullptr);
}

}  // namespace

namespace {
TEST(FormTest, ResizeHandlerHoldsTheSizeOfAModalForm)
{
    TForm form;
    form.SetWidth(494);
    form.SetHeight(285);
    form.OnResize = [&] {
        // Unlike the handler of the test above for a form that is not modal, this one acts only
        // when the size differs.
        if (form.Width() != 494 || form.Height() != 285) {
            form.SetHeight(285);
            form.SetWidth(494);
        }
    };
    auto script = Arm({[](TForm& f) {
        // Each setter alone upsets the size, so the handler has to restore it inside the modal
        // loop too.
        f.SetWidth(600);
        f.SetHeight(200);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.Width(), 494);
        EXPECT_EQ(f.Height(), 285);
        // Ends the modal loop; ShowModal() below returns only after this.
        f.Close();
    }});
    form.ShowModal();
}
}  // namespace
