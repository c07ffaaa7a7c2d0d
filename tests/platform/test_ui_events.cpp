/*
 * Drives the event side of the UI layer with real Qt widgets: exceptions thrown by handlers, hints
 * that follow the mouse, key filters working on code page 1250 codes, change events of controls,
 * timer ticks and font mapping. Typically a test builds controls on a form's Client(), attaches a
 * handler that records its calls, and then acts through the ModalScript helpers or through Qt
 * events sent straight to a widget. Where a message box is expected, Arm() has to come before the
 * action that raises it. Application() is shared between tests, so the hint fixture puts back the
 * handler it replaces.
 */
#include "platform/sys/Cp1250.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Timer.h"
#include "support/ModalScript.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontInfo>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace ModalScript;

namespace {

TEST(GuardedTest, ExceptionOfAHandlerGoesToTheErrorBoxAndTheProgramGoesOn)
{
    Application().SetTitle(QStringLiteral("Ardeko zlúčenín"));
    QPushButton button;
    int after = 0;
    // Qt calls the slots of a signal in the order they were connected, so the throwing handler
    // runs first and the counter shows that the second one is still reached.
    Guarded(&button, &QPushButton::clicked, [] { throw std::runtime_error("ZLUC: súbor chýba."); });
    Guarded(&button, &QPushButton::clicked, [&](bool) { ++after; });
    // Armed before the click, because button.click() returns only when both handlers have run, the
    // error box included.
    auto script = Arm({[](TForm& box) {
        EXPECT_EQ(messageText(box), "ZLUC: súbor chýba.");
        EXPECT_EQ(box.Caption(), "Ardeko zlúčenín");
        EXPECT_TRUE(find(box, "Icon"));
        answer(box, IDOK);
    }});
    button.click();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Application().LastMessage(), "ZLUC: súbor chýba.");
    // RunGuarded() gives true when the callable returns without throwing.
    EXPECT_TRUE(RunGuarded([] {}));
}

TEST(GuardedTest, ControlEventsAreGuarded)
{
    TForm form;
    auto* edit = new TEdit(form.Client(), QStringLiteral("E"));
    // An int carries no message, so the box falls back to one fixed text.
    edit->OnChange = [] { throw 42; };  // not even a std::exception
    auto script = Arm({expectMessage("Neznáma chyba.", IDOK)});
    edit->SetText(QStringLiteral("x"));
    // The handler's failure does not undo the change that called it: the new text stays.
    EXPECT_EQ(edit->Text(), "x");
}

// --- hints ------------------------------------------------------------------------------

class HintTest : public ::testing::Test {
protected:
    // Two labels have no hint of their own: inner sits on a panel that has one, bare sits on the
    // form where nothing above it has one. That difference is what the parent lookup is tested
    // with.
    void SetUp() override
    {
        form = new TForm(QStringLiteral("FHints"));
        panel = new TPanel(form->Client(), QStringLiteral("Panel1"));
        SetHint(panel, QStringLiteral("Vyber si test"));
        inner = new TLabel(panel, QStringLiteral("LInner"), QStringLiteral("x"));
        button = new TBitBtn(form->Client(), QStringLiteral("BBNext"));
        SetHint(button, QStringLiteral("Ďalšia otázka"));
        bare = new TLabel(form->Client(), QStringLiteral("LBare"), QStringLiteral("y"));
        form->Show();
        // The handler belongs to the application and outlives the fixture. The lambda holds this,
        // so the old handler has to come back before the fixture goes.
        saved = Application().OnHint;
        Application().OnHint = [this] { seen << Application().Hint(); };
    }

    void TearDown() override
    {
        // Sends the last Leave while the hovered widget still exists; after the form is deleted,
        // hovered would point to a freed control.
        enter(nullptr);
        Application().OnHint = saved;
        delete form;
    }

    // sendEvent() delivers at once, without the event queue, so a test can check the hint on the
    // very next line.
    static void send(QWidget* widget, QEvent::Type type)
    {
        QEvent event(type);
        QApplication::sendEvent(widget, &event);
    }

    // The mouse moves onto a widget: Qt leaves the widgets left and enters the new ones.
    void enter(QWidget* widget)
    {
        // Only the named widget gets the events, not its parents. Moving from the panel to its
        // inner label therefore sends the panel a Leave as well.
        if (hovered)
            send(hovered, QEvent::Leave);
        if (widget)
            send(widget, QEvent::Enter);
        hovered = widget;
    }

    TForm* form;
    TPanel* panel;
    TLabel* inner;
    TBitBtn* button;
    TLabel* bare;
    // The widget that enter() entered last, or null when the mouse is over none.
    QWidget* hovered = nullptr;
    QStringList seen;
    TNotifyEvent saved;
};

TEST_F(HintTest, HintFollowsTheControlUnderTheMouseAndItsNearestParent)
{
    enter(button);
    EXPECT_EQ(Application().Hint(), "Ďalšia otázka");
    enter(inner);  // no hint of its own: the panel's
    EXPECT_EQ(Application().Hint(), "Vyber si test");
    enter(bare);
    EXPECT_EQ(Application().Hint(), "");
    // No empty entry stands between the first two hints, so the Leave sent on the way from the
    // button to the label must not report a cleared hint.
    EXPECT_EQ(seen, QStringList({"Ďalšia otázka", "Vyber si test", ""}));
}

// Panel and inner label resolve to the same text, so two Enters and two Leaves add up to a single
// call of the handler.
TEST_F(HintTest, OnHintRunsOnlyWhenTheTextChanges)
{
    enter(panel);
    enter(inner);
    send(inner, QEvent::Leave);  // back on the panel
    // The Leave went out by hand, past enter(). Clearing the pointer keeps TearDown() from sending
    // the label a second one.
    hovered = nullptr;
    EXPECT_EQ(seen, QStringList({"Vyber si test"}));
    EXPECT_EQ(Application().Hint(), "Vyber si test");
}

TEST_F(HintTest, HighlightedMenuItemGivesItsHint)
{
    TPopupMenu menu(form, QStringLiteral("PopupMenu1"));
    TMenuItem* edit = menu.Add(QStringLiteral("Edituj1"), QStringLiteral("Edituj"), QStringLiteral("Úprava testu"));
    TMenuItem* plain = menu.Add(QStringLiteral("Bare1"), QStringLiteral("Bez"));
    enter(button);
    // hover() acts as the highlighting of the item; the menu itself is never opened in this test.
    edit->hover();
    EXPECT_EQ(Application().Hint(), "Úprava testu");
    plain->hover();
    // An item without a hint shows an empty one, not that of the button the mouse is still over.
    EXPECT_EQ(Application().Hint(), "");
    // Ends the menu's hold on the hint, and the hovered control's text comes back without a new
    // Enter event.
    Application().MenuClosed();
    EXPECT_EQ(Application().Hint(), "Ďalšia otázka");
}

// --- key filters ------------------------------------------------------------------------

TEST(Cp1250Test, CodesComeFromTheConverter)
{
    struct Case {
        char16_t c;
        int code;
    };
    // Code -1 marks characters that code page 1250 lacks, here a Chinese one and the Danish ø.
    for (const Case& c : {Case{u'A', 65}, Case{u'č', 0xE8}, Case{u'ž', 0x9E}, Case{u'Ľ', 0xBC}, Case{u'€', 0x80},
                          Case{u'á', 0xE1}, Case{u'ő', 0xF5}, Case{u'中', -1}, Case{u'ø', -1}}) {
        EXPECT_EQ(Cp1250Code(QChar(c.c)), c.code) << int(c.c);
        // -1 is no code to convert back, so the reverse check is left out for those cases.
        if (c.code >= 0) {
            EXPECT_EQ(Cp1250Char(c.code), QChar(c.c));
        }
    }
    // The round trip covers the few bytes to which code page 1250 assigns no character too, so
    // each of the 256 codes needs a character of its own.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(Cp1250Code(Cp1250Char(code)), code);
    // 256 is the first value beyond a byte and gives the null character.
    EXPECT_TRUE(Cp1250Char(256).isNull());
}

TEST(KeyPressTest, FilterGetsCodePageCodesAndMayDropOrReplace)
{
    TForm form;
    auto* edit = new TEdit(form.Client(), QStringLiteral("EForm"));
    QList<int> codes;
    // Letters and 128..255 pass, digits become '#' + digit, everything else is dropped.
    edit->OnKeyPress = [&](unsigned char& key) {
        // Logged before the filter alters the key, so the list holds '2' and '.' as typed, not
        // what became of them.
        codes << key;
        // '#' is 0x23, so '2' becomes 0x25, the percent sign expected in the text below.
        if (key >= '0' && key <= '9')
            key = static_cast<unsigned char>('#' + (key - '0'));
        else if (!(key == 8 || (key >= 'a' && key <= 'z') || key >= 128))
            key = 0;
    };
    form.Show();
    typeText(form, "EForm", QStringLiteral("hč2.ž"));
    EXPECT_EQ(edit->Text(), QStringLiteral("hč%ž"));
    EXPECT_EQ(codes, QList<int>({'h', 0xE8, '2', '.', 0x9E}));
    // A character that code page 1250 lacks is refused before the filter sees it.
    typeText(form, "EForm", QStringLiteral("中"));
    // Still the five codes from before: the filter was not called for the refused character.
    EXPECT_EQ(codes.size(), 5);
    EXPECT_EQ(edit->Text(), QStringLiteral("hč%ž"));
    pressKey(form, Qt::Key_Backspace);
    // Backspace reaches the filter as code 8. This filter names 8 among the keys it passes;
    // otherwise it would zero the key and nothing would be deleted.
    EXPECT_EQ(codes.last(), 8);
    EXPECT_EQ(edit->Text(), QStringLiteral("hč%"));
}

TEST(KeyPressTest, DroppedBackspaceDeletesNothingAndNoHandlerTypesAll)
{
    TForm form;
    auto* edit = new TEdit(form.Client(), QStringLiteral("E1"));
    form.Show();
    // Without a filter everything of code page 1250 is typed, and nothing else.
    typeText(form, "E1", QStringLiteral("a.中\U0001F600ô"));
    // U+1F600 arrives as two surrogate halves, and neither has a code. Together with the Chinese
    // character, three of the six code units are refused.
    EXPECT_EQ(edit->Text(), QStringLiteral("a.ô"));
    // Set only now, so that the typing above ran without a filter. Zeroing key 8 cancels the
    // deletion itself.
    edit->OnKeyPress = [](unsigned char& key) {
        if (key == 8)
            key = 0;
    };
    pressKey(form, Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), QStringLiteral("a.ô"));
}

// Every way text comes in without typing passes the key filter character by character: the
// clipboard by Ctrl+V, Shift+Insert and the context menu, a drop, an input method's text.
TEST(EditTest, PastedDroppedAndComposedTextPassesTheKeyFilter)
{
    TForm form;
    auto* edit = new TEdit(form.Client(), QStringLiteral("EForm"));
    // A known size makes sure that the point (5, 5) used by the menu and the drop lies inside the
    // edit.
    edit->setGeometry(0, 0, 200, 24);
    edit->OnKeyPress = [](unsigned char& key) {
        if (key >= '0' && key <= '9')
            key = static_cast<unsigned char>('#' + (key - '0'));
        else if (!((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || key >= 128))
            key = 0;
    };
    form.Show();
    // Traced through the filter: H stays, 2 becomes '%', the brackets and the dot go, S and O
    // stay, 4 becomes 0x27, an apostrophe, and č passes as a code above 127. The zero character,
    // the emoji and the line break are lost. QStringLiteral takes its length from the array, so
    // the embedded zero does not cut the text short.
    const QString given = QStringLiteral("H2(SO4).č\u0000😀\n");
    const QString kept = QStringLiteral("H%SO'č");
    // Each entry brings in the same text by another route. The lambdas hold the locals by
    // reference, so they may run only within this test.
    const std::function<void()> ways[] = {
        [&] { paste(form, "EForm", given); },
        [&] {
            QGuiApplication::clipboard()->setText(given);
            pressKey(form, Qt::Key_Insert, Qt::ShiftModifier);
        },
        [&] {
            QGuiApplication::clipboard()->setText(given);
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(edit, &menuEvent);
            // The menu must open without blocking: sendEvent() has returned while it is still up,
            // and it is found as the active popup.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            // The one enabled action that changes the text of an empty edit is its paste.
            for (QAction* action : menu->actions())
                if (action->isEnabled() && !action->isSeparator() && edit->text().isEmpty())
                    action->trigger();
            // Triggering an action from code does not close its menu, and an open popup would
            // disturb the ways that follow.
            menu->close();
        },
        [&] {
            // The drop event keeps only a pointer to the data, so the data has to outlive it.
            QMimeData data;
            data.setText(given);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            // Straight to the edit: the application delivers drops only within a drag.
            static_cast<QObject*>(edit)->event(&drop);
        },
        [&] {
            // An input method commits the whole text in one event with no key presses, so the edit
            // has to split it for the filter itself.
            QInputMethodEvent composed;
            composed.setCommitString(given);
            QApplication::sendEvent(edit, &composed);
        },
    };
    // In the order of ways; the loop below counts the five entries of both arrays.
    const char* names[] = {"Ctrl+V", "Shift+Insert", "menu", "drop", "input method"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        // The menu way also needs the edit to be empty when it starts, since it stops triggering
        // actions once text is there.
        edit->SetText(QString());  // and no undo to the last way's text
        ways[i]();
        EXPECT_EQ(edit->Text(), kept);
    }
    // A read-only edit takes no paste; a length limit holds for one.
    edit->clear();
    edit->SetReadOnly(true);
    paste(form, "EForm", given);
    EXPECT_EQ(edit->Text(), "");
    edit->SetReadOnly(false);
    edit->SetMaxLength(3);
    paste(form, "EForm", given);
    // The limit counts the characters that are kept. Cutting the raw text to "H2(" first would
    // have left only "H%".
    EXPECT_EQ(edit->Text(), "H%S");
}

// Without a filter a paste brings in all of code page 1250, and no control character or
// character the code page lacks.
TEST(EditTest, PasteWithoutAFilterKeepsToTheCodePage)
{
    TForm form;
    new TEdit(form.Client(), QStringLiteral("E1"));
    form.Show();
    paste(form, "E1", QStringLiteral("a(1)ô€\u0000\t😀中ž"));
    // Brackets and the euro sign stay, since no filter objects. The zero character, the tab, the
    // emoji and the Chinese character are dropped.
    EXPECT_EQ(text(form, "E1"), QStringLiteral("a(1)ô€ž"));
}

// Qt's own texts, the edits' context menu, are Slovak like every other text of the program.
TEST(EditTest, ContextMenuSpeaksSlovak)
{
    // Without the Slovak texts installed the checks below mean nothing, so the test stops here.
    ASSERT_TRUE(UseSlovakLibraryTexts());
    TEdit edit(nullptr, QStringLiteral("EForm"));
    // createStandardContextMenu() leaves the menu to its caller, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    // Searching the joined text also finds a word that has a mnemonic ampersand before it or a
    // shortcut after it.
    const QString shown = texts.join(QLatin1Char('|'));
    ASSERT_FALSE(texts.isEmpty());
    for (const char* english : {"Undo", "Paste", "Copy", "Select All"})
        EXPECT_FALSE(shown.contains(QLatin1String(english))) << shown.toStdString();
}

TEST(EditTest, PasswordCharMaxLengthAndTheFirst255Characters)
{
    TForm form;
    auto* edit = new TEdit(form.Client(), QStringLiteral("Edit1"));
    edit->SetPasswordChar(u'#');
    edit->SetText(QStringLiteral("abc"));
    EXPECT_EQ(edit->displayText(), "###");
    edit->SetText(QString(300, u'x'));
    EXPECT_EQ(edit->Text().size(), 255);
    // Text() cuts at 255 characters, while Qt's own text() still holds the 300 that were set.
    EXPECT_EQ(edit->text().size(), 300);
    edit->SetMaxLength(9);
    form.Show();
    setText(form, "Edit1", QString());
    typeText(form, "Edit1", QStringLiteral("H2SO4H2SO4"));
    // Ten characters are typed against a limit of nine, so the last 4 is refused.
    EXPECT_EQ(edit->Text(), "H2SO4H2SO");
}

// --- controls ---------------------------------------------------------------------------

TEST(ControlsTest, RadioGroupRunsOnClickOnEveryChangeOfItsIndex)
{
    TForm form;
    auto* group = new TRadioGroup(form.Client(), QStringLiteral("RGStyle"), QStringLiteral("Otázky"));
    group->setGeometry(0, 0, 223, 76);
    group->SetItems({QStringLiteral("Náhodné    počet:"), QStringLiteral("Z testu")});
    // Chosen before OnClick is attached, so this change is not logged.
    group->SetItemIndex(1);
    QList<int> clicks;
    group->OnClick = [&] { clicks << group->ItemIndex(); };
    form.Show();
    chooseItem(form, "RGStyle", 0);
    chooseItem(form, "RGStyle", 0);  // already chosen: no change
    // Unlike a combo box, the group also runs its handler when the program changes the index,
    // which gives the second entry.
    group->SetItemIndex(1);
    EXPECT_EQ(clicks, QList<int>({0, 1}));
    EXPECT_TRUE(group->Button(1)->isChecked());
    EXPECT_FALSE(group->Button(0)->isChecked());
}

TEST(ControlsTest, ComboRunsOnChangeOnlyForTheUsersChoiceOrTyping)
{
    TForm form;
    auto* list = new TComboBox(form.Client(), QStringLiteral("CBKatg"));
    auto* edit = new TComboBox(form.Client(), QStringLiteral("CBBody"), TComboStyle::csDropDown);
    list->SetItems({QStringLiteral("Všetky zlúčeniny"), QStringLiteral("Kyseliny")});
    edit->SetItems({QStringLiteral("1"), QStringLiteral("2")});
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_FALSE(list->isEditable());
    QStringList changes;
    list->OnChange = [&] { changes << list->Text(); };
    edit->OnChange = [&] { changes << edit->Text(); };
    list->SetItemIndex(0);
    // The list has two items, so index 5 selects nothing and leaves -1.
    list->SetItemIndex(5);
    edit->SetItemIndex(1);
    edit->SetText(QStringLiteral("4"));
    // Four changes by the program, two on each box, have run no handler.
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(edit->Text(), "4");
    form.Show();
    chooseItem(form, "CBKatg", 1);
    // Counts as the user's typing, so OnChange runs, though "7" is not among the items.
    setText(form, "CBBody", QStringLiteral("7"));
    EXPECT_EQ(changes, QStringList({QStringLiteral("Kyseliny"), QStringLiteral("7")}));
    list->Add(QStringLiteral("Soli"));
    EXPECT_EQ(list->Items().size(), 3);
    list->Clear();
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST(ControlsTest, SpinEditKeepsItsTextAndClampsItsValue)
{
    TForm form;
    auto* spin = new TSpinEdit(form.Client(), QStringLiteral("SERandomCount"));
    spin->SetMinValue(5);
    spin->SetMaxValue(50);
    spin->SetValue(10);
    EXPECT_EQ(spin->Text(), "10");
    struct Case {
        const char* text;
        int value;
    };
    // The text stays as entered and only Value() is clamped to 5..50: "3" gives 5 and "99" gives
    // 50. Text that is no number gives the minimum.
    for (const Case& c : {Case{"12", 12}, Case{"3", 5}, Case{"99", 50}, Case{"", 5}, Case{"-", 5}}) {
        spin->SetText(QString::fromLatin1(c.text));
        EXPECT_EQ(spin->Text(), c.text);
        EXPECT_EQ(spin->Value(), c.value) << c.text;
    }
    spin->SetValue(49);
    // 49 + 3 would be 52; stepping stops at the maximum and, unlike typing, rewrites the text.
    spin->stepBy(3);
    EXPECT_EQ(spin->Text(), "50");
    form.Show();
    setText(form, "SERandomCount", QString());
    typeText(form, "SERandomCount", QStringLiteral("1a2"));
    EXPECT_EQ(spin->Text(), "12");
}

TEST(ControlsTest, TagOnAnyObjectAndLabelFocusControl)
{
    TForm form;
    auto* label = new TLabel(form.Client(), QStringLiteral("LQuestion"), QStringLiteral("Názov zlúčeniny:"));
    auto* edit = new TEdit(form.Client(), QStringLiteral("DBEx1"));
    TTimer timer(&form, QStringLiteral("Timer1"));
    // An object that was never given a tag reads as 0.
    EXPECT_EQ(Tag(label), 0);
    SetTag(label, 1);
    SetTag(&timer, -289);
    SetTag(&form, 7);
    EXPECT_EQ(Tag(label), 1);
    EXPECT_EQ(Tag(&timer), -289);
    EXPECT_EQ(Tag(&form), 7);
    label->SetFocusControl(edit);
    EXPECT_EQ(label->FocusControl(), edit);
    label->SetCaption(QStringLiteral("<neznamy>"));
    EXPECT_EQ(label->text(), "<neznamy>");
    // Read as markup, the caption would vanish as an unknown tag. A width beyond that of its first
    // five characters shows that it is drawn literally and that the label grew with it.
    EXPECT_GT(label->width(), QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("<nezn")));
}

TEST(ControlsTest, TimerTicksWhileEnabledAndKeepsItsRhythmWhenEnabledAgain)
{
    TTimer timer(nullptr, QStringLiteral("Timer2"));
    timer.SetEnabled(false);
    timer.SetInterval(50);
    int ticks = 0;
    timer.OnTimer = [&] {
        ++ticks;
        SetTag(&timer, Tag(&timer) + 4);
        timer.SetEnabled(true);  // a restart while running does not reset the rhythm
        // Comes after the enabling above, so on the third tick the disabling wins and the loop
        // below ends.
        if (ticks == 3)
            timer.SetEnabled(false);
    };
    timer.SetEnabled(true);
    QElapsedTimer clock;
    clock.start();
    // The five seconds only bound the wait if the timer never stops itself.
    while (timer.Enabled() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(ticks, 3);
    // Three ticks add 4 each to a tag that began at 0.
    EXPECT_EQ(Tag(&timer), 12);
}

TEST(FontsTest, NamedFacesMapOntoTheInstalledStandIns)
{
    struct Case {
        const char* face;
        const char* family;
    };
    // A name with no mapping, like the last one, comes back unchanged.
    for (const Case& c : {Case{"Arial CE", "Liberation Sans"}, Case{"Times New Roman CE", "Liberation Serif"},
                          Case{"System", "DejaVu Sans"}, Case{"MS Sans Serif", "DejaVu Sans"},
                          Case{"Tahoma", "DejaVu Sans"}, Case{"AIndex", "AIndex"}}) {
        EXPECT_EQ(FaceFamily(QString::fromLatin1(c.face)), c.family);
    }
    // A negative size is the pixel size of the font, so -19 gives 19. A positive one, as for cell
    // below, is the height of the whole line.
    const QFont arial = Face(QStringLiteral("Arial CE"), -19, true);
    EXPECT_EQ(arial.pixelSize(), 19);
    EXPECT_TRUE(arial.bold());
    // QFontInfo tells which font was really matched, so this check needs the Liberation fonts on
    // the machine.
    EXPECT_EQ(QFontInfo(arial).family(), "Liberation Sans");
    const QFont cell = Face(QStringLiteral("System"), 13);
    EXPECT_NEAR(QFontMetrics(cell).height(), 13, 1);
    EXPECT_EQ(QFontInfo(Face(QStringLiteral("Times New Roman CE"), 16, true)).family(), "Liberation Serif");
}

}  // namespace
