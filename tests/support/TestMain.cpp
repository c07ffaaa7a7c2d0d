#include "support/ModalScript.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// The one main of every test program: an application on the offscreen platform, the modal
// script's hook in the layer, then all tests.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Start-up copies the face into the user's font directory: keep tests out of the real one.
    QStandardPaths::setTestModeEnabled(true);
    ModalScript::Install();
    return RUN_ALL_TESTS();
}
