#pragma once

#include "platform/ui/Form.h"

#include <QStringList>

class QCheckBox;
class TBitBtn;
class TEdit;
class TLabel;
class TPanel;

// The installer's main form: copies the program, its face, help and tables from the
// distribution directory into the program directory, and on request starts the database
// engine's setup from the second disk.
class TFInstall : public TForm {
    Q_OBJECT
public:
    TFInstall();

    void FormShow();
    void Button1Click();
    void Button2Click();
    // True when the progress window is not shown.
    bool InstallCancelled() const;
    // The file copy of the program, on two full names.
    bool CopyFile(const QString& source, const QString& destination);

    TPanel* Panel1;
    TLabel* Label1;
    TEdit* ESrcPath;
    TLabel* Label2;
    TEdit* EDestPath;
    QCheckBox* CBIdApi;
    TBitBtn* Button1;
    TBitBtn* Button2;

private:
    // Shows why the installation stopped and takes the progress window away.
    void Fail(const QString& message);
};

extern TFInstall* FInstall;

// The files of the distribution, in the order they are copied.
namespace installfiles {
// The tables, copied into DB below the destination.
const QStringList& DbFiles();
inline const QString DbDir = QStringLiteral("DB");
inline const QString ProgramFile = QStringLiteral("torva");
inline const QString FaceFile = QStringLiteral("cearidx.ttf");
inline const QString FaceLicenceFile = QStringLiteral("cearidx-LICENSE.txt");
inline const QString HelpFile = QStringLiteral("Zluc.hlp");
// The database engine's setup program on the second disk.
inline const QString SetupProgram = QStringLiteral("setup");
// The destination offered at start: TORVA in the user's home directory.
QString DefaultDestination();
}  // namespace installfiles

// Creates the installer's forms in their start order; the first is the main form.
void CreateInstallForms();
