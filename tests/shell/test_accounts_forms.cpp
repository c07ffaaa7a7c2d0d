/*
 * Runs the password prompt, the refusal box and the password change form as a user would, by
 * typing, clicking and closing their windows. Execute blocks while a form is shown, so each test
 * first arms steps, which are taken in the order in which forms appear, a message box included.
 * After Execute returns, the test reads what the form hands over: the password, or the old and new
 * texts, with Tag telling OK (1) from cancel (0).
 */
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Types.h"
#include "shell/Uchp.h"
#include "shell/Ucp.h"
#include "shell/Ueaccess.h"
#include "support/ModalScript.h"
#include "test_accounts_support.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

using namespace ModalScript;

namespace {

TEST(PasswordPrompt, ShowsHashesAndStartsEmptyEachTime)
{
    TFcp form;
    EXPECT_EQ(form.Caption(), "Heslo");
    EXPECT_EQ(form.ClientWidth(), 207);
    EXPECT_EQ(form.ClientHeight(), 101);
    EXPECT_EQ(form.Label1->Caption(), "Ešte zadajte svoje heslo:");
    EXPECT_EQ(form.Edit1->PasswordChar(), u'#');
    EXPECT_EQ(form.Edit1->MaxLength(), 0);

    auto script = Arm({
        [](TForm& f) {
            EXPECT_EQ(f.focusWidget(), find(f, "Edit1"));
            typeText(f, "Edit1", "Tajne");
            click(f, "BitBtn1");
        },
        // The second prompt starts empty; closing it by its frame still hands over the text.
        [](TForm& f) {
            EXPECT_EQ(text(f, "Edit1"), "");
            typeText(f, "Edit1", "druhe");
            closeWindow(f);
        },
    });
    // The same form is executed twice, one step for each showing, so text left over from the first
    // would be found by the second.
    form.Execute();
    EXPECT_EQ(form.Password(), "Tajne");
    form.Execute();
    EXPECT_EQ(form.Password(), "druhe");
}

TEST(PasswordPrompt, HandsOverAtMost255Characters)
{
    TFcp form;
    const QString typed(300, u'x');
    auto script = Arm({[&](TForm& f) {
        // Of the 300 characters put in, Password gives back the first 255.
        setText(f, "Edit1", typed);
        click(f, "BitBtn1");
    }});
    form.Execute();
    EXPECT_EQ(form.Password(), typed.left(255));
}

TEST(RefusalBox, ReturnsHoweverItIsClosed)
{
    TFEAccess form;
    EXPECT_EQ(form.Caption(), "Stop");
    EXPECT_EQ(form.Label1->Caption(), "Prístup bol zamietnutý.");
    EXPECT_EQ(form.ClientWidth(), 212);
    EXPECT_EQ(form.ClientHeight(), 83);
    auto script = Arm({
        [](TForm& f) { click(f, "BitBtn1"); },
        [](TForm& f) { closeWindow(f); },
    });
    // Two showings for the two steps: the first is closed by its button, the second by its frame.
    for (int i = 0; i < 2; ++i)
        form.Execute();
    EXPECT_FALSE(form.Visible());
}

class ChangeForm : public ::testing::Test {
protected:
    // Runs Execute with the three texts typed and the form closed by `close`.
    void run(const QString& oldPassword, const QString& newPassword, const QString& repeated,
             std::function<void(TForm&)> close, std::vector<Step> after = {})
    {
        std::vector<Step> steps{[=](TForm& f) {
            typeText(f, "EOld", oldPassword);
            typeText(f, "ENew", newPassword);
            typeText(f, "ENewc", repeated);
            close(f);
        }};
        for (Step& step : after)
            steps.push_back(std::move(step));
        auto script = Arm(std::move(steps));
        form.Execute();
    }

    // One form serves the whole test, so calling run several times also shows what the form
    // carries from one use to the next.
    TFChp form;
};

TEST_F(ChangeForm, LaidOutWithHashesAndTabOrder)
{
    EXPECT_EQ(form.Caption(), "Zmena hesla");
    EXPECT_EQ(form.Width(), 195);
    EXPECT_EQ(form.Height(), 225);
    EXPECT_EQ(form.Label1->Caption(), "Zadajte pôvodné heslo:");
    EXPECT_EQ(form.Label2->Caption(), "Zadajte nové heslo:");
    EXPECT_EQ(form.Label3->Caption(), "Opakujte nové heslo:");
    EXPECT_EQ(form.BitBtn2->Caption(), "Zrušiť");
    for (TEdit* edit : {form.EOld, form.ENew, form.ENewc})
        EXPECT_EQ(edit->PasswordChar(), u'#') << edit->objectName().toStdString();

    // The old password has the focus; Tab goes on to the new one and to its repetition.
    auto script = Arm({[](TForm& f) {
        EXPECT_EQ(f.focusWidget(), find(f, "EOld"));
        pressKey(f, Qt::Key_Tab);
        EXPECT_EQ(f.focusWidget(), find(f, "ENew"));
        pressKey(f, Qt::Key_Tab);
        EXPECT_EQ(f.focusWidget(), find(f, "ENewc"));
        click(f, "BitBtn2");
    }});
    form.Execute();
}

TEST_F(ChangeForm, OkWithEqualTextsHandsThemOver)
{
    run("stare", "Nove1", "Nove1", [](TForm& f) { click(f, "BitBtn1"); });
    EXPECT_EQ(Tag(&form), 1);
    EXPECT_EQ(form.OldPassword(), "stare");
    EXPECT_EQ(form.NewPassword(), "Nove1");
}

TEST_F(ChangeForm, EmptyNewPasswordPasses)
{
    run("stare", "", "", [](TForm& f) { click(f, "BitBtn1"); });
    EXPECT_EQ(Tag(&form), 1);
    EXPECT_EQ(form.NewPassword(), "");
}

TEST_F(ChangeForm, RepetitionThatDiffersKeepsTheFormOpen)
{
    struct Case {
        const char* repeated;
        const char* why;
    };
    for (const Case& c : {Case{"heslp", "one character"}, Case{"hesLo", "case of one letter"},
                          Case{"hesl", "shorter"}, Case{"", "empty"}}) {
        SCOPED_TRACE(c.why);
        bool stayedOpen = false;
        // The new password is "heslo" each time, so every listed repetition differs from it. The
        // first click on OK brings the message, which the step in `after` answers, and the form
        // stays.
        run("stare", "heslo", c.repeated,
            [&](TForm& f) {
                click(f, "BitBtn1");
                settle();
                // Still shown, with the three texts as they were; a matching repetition closes it.
                stayedOpen = f.Visible() && text(f, "ENewc") == c.repeated && text(f, "EOld") == "stare";
                // With the repetition put right, the second OK closes the form; without this,
                // Execute would not return.
                setText(f, "ENewc", "heslo");
                click(f, "BitBtn1");
            },
            {expectMessage("Nesprávne zopakované nové heslo", IDOK)});
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(Tag(&form), 1);
        EXPECT_EQ(form.NewPassword(), "heslo");
    }
}

TEST_F(ChangeForm, CancelAlwaysClosesWithoutMessage)
{
    // The repetition differs from the new password here too, yet no message step is given: this
    // button skips the comparison.
    run("stare", "heslo", "iné", [](TForm& f) { click(f, "BitBtn2"); });
    EXPECT_EQ(Tag(&form), 0);
    // The old password stays, the new ones were emptied.
    EXPECT_EQ(form.OldPassword(), "stare");
    EXPECT_EQ(form.NewPassword(), "");
}

TEST_F(ChangeForm, EscapeCancels)
{
    // Escape takes the same way out as the cancel button, again past a repetition that differs.
    run("stare", "heslo", "iné", [](TForm& f) { pressKey(f, Qt::Key_Escape); });
    EXPECT_EQ(Tag(&form), 0);
}

TEST_F(ChangeForm, FrameCloseIsCheckedAndCountsAsCancel)
{
    bool stayedOpen = false;
    // "hesla" against "heslo" makes the first close bring the message and leave the form open.
    // After the correction the second close succeeds, but unlike OK it leaves Tag at 0.
    run("stare", "heslo", "hesla",
        [&](TForm& f) {
            closeWindow(f);
            settle();
            stayedOpen = f.Visible();
            setText(f, "ENewc", "heslo");
            closeWindow(f);
        },
        {expectMessage("Nesprávne zopakované nové heslo", IDOK)});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Tag(&form), 0);
}

TEST_F(ChangeForm, TagFollowsTheLastUseAndEntriesStartEmpty)
{
    run("a", "b", "b", [](TForm& f) { click(f, "BitBtn1"); });
    // Tag has to be 1 first, or the 0 at the end would not show that the second use reset it.
    ASSERT_EQ(Tag(&form), 1);
    // Typing empty texts adds nothing, so the three fields still show what the form opened with.
    run("", "", "",
        [](TForm& f) {
            EXPECT_EQ(text(f, "EOld"), "");
            EXPECT_EQ(text(f, "ENew"), "");
            EXPECT_EQ(text(f, "ENewc"), "");
            click(f, "BitBtn2");
        });
    EXPECT_EQ(Tag(&form), 0);
}

}  // namespace
