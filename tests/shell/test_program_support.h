#pragma once

#include "app/Forms.h"
#include "platform/sys/Program.h"
#include "platform/ui/Application.h"
#include "shell/Uchem.h"
#include "support/ModalScript.h"
#include "support/ProgramDir.h"

#include <QTextBrowser>
#include <QWidget>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

// The program as its start-up leaves it, run from the directory's tables: every form created
// and the main window shown. StopProgram closes the help viewer and destroys the forms again.
inline void StartProgram(const ProgramDir& dir)
{
    SetExeName(dir.Path() + QStringLiteral("torva"));
    ASSERT_TRUE(CreateForms());
    FMain->Show();
}

inline void StopProgram()
{
    if (QTextBrowser* help = Application().HelpViewer())
        help->window()->close();
    Application().DestroyForms();
    FMain = nullptr;
    SetExeName(QString());
}

// The steps that end a run of the test runner at once, after the check: "Koniec", "Áno", and
// no detail.
inline std::vector<ModalScript::Step> endRun(std::function<void(TForm&)> check)
{
    return {
        [check](TForm& runner) {
            check(runner);
            ModalScript::click(runner, "BitBtn3");
        },
        [](TForm& confirm) { ModalScript::click(confirm, "BBYes"); },
        [](TForm& offer) { ModalScript::click(offer, "BBNo"); },
    };
}
