#include "install/Uinstall.h"

#include "core/Ucommon.h"
#include "install/Uidapi.h"
#include "install/Uprogress.h"
#include "install/Usucc.h"
#include "platform/sys/Win.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

TFInstall* FInstall = nullptr;

namespace installfiles {

const QStringList& DbFiles()
{
    static const QStringList files{
        QStringLiteral("Katg.db"),    QStringLiteral("Test.db"), QStringLiteral("TestLog.db"), QStringLiteral("TestObs.db"),
        QStringLiteral("Vysl.db"),    QStringLiteral("Ziaci.db"), QStringLiteral("Zluc.db"),
    };
    return files;
}

QString DefaultDestination() { return QDir::homePath() + QStringLiteral("/TORVA"); }

}  // namespace installfiles

namespace {

const QString InstallCaption = QStringLiteral("Inštalácia programu Ardeko");
const QChar Slash = u'/';

// A table's copy until it is whole. Not a name of a table file (no ".db" at its end).
const QString PartSuffix = QStringLiteral(".part");

// The gauge reaches this after the last table; the program files take it to 98.
constexpr int TablesPercent = 80;

// A command line that starts exactly this program, whatever the path holds.
QString QuotedCommand(QString program)
{
    program.replace(QStringLiteral("\""), QStringLiteral("\"\"\""));
    return u'"' + program + u'"';
}

// A copied program keeps its permissions and may be run by whoever may read it.
bool MakeRunnable(const QString& source, const QString& destination)
{
    QFile::Permissions permissions = QFile::permissions(source) | QFile::permissions(destination);
    for (auto [read, exe] : {std::pair{QFile::ReadOwner, QFile::ExeOwner}, {QFile::ReadUser, QFile::ExeUser},
                             {QFile::ReadGroup, QFile::ExeGroup}, {QFile::ReadOther, QFile::ExeOther}})
        if (permissions.testFlag(read))
            permissions |= exe;
    return QFile::setPermissions(destination, permissions);
}

}  // namespace

TFInstall::TFInstall() : TForm(QStringLiteral("FInstall"))
{
    SetCaption(InstallCaption);
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(427, 146);
    setFont(Face(QStringLiteral("System"), -13));

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 427, 146);
    Panel1->SetBevelInner(TBevelCut::bvLowered);

    Label1 = new TLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("&Zdrojový adresár:"));
    Label1->move(16, 10);
    ESrcPath = new TEdit(Panel1, QStringLiteral("ESrcPath"));
    ESrcPath->setGeometry(16, 28, 293, 24);
    Label1->SetFocusControl(ESrcPath);

    Label2 = new TLabel(Panel1, QStringLiteral("Label2"), QStringLiteral("&Cieľový adresár:"));
    Label2->move(16, 60);
    EDestPath = new TEdit(Panel1, QStringLiteral("EDestPath"));
    EDestPath->setGeometry(16, 78, 293, 24);
    Label2->SetFocusControl(EDestPath);

    CBIdApi = new QCheckBox(QStringLiteral("I&nštalácia IDAPI"), Panel1);
    CBIdApi->setObjectName(QStringLiteral("CBIdApi"));
    CBIdApi->setGeometry(16, 112, 293, 22);
    CBIdApi->setChecked(true);

    Button1 = new TBitBtn(Panel1, QStringLiteral("Button1"));
    Button1->SetCaption(QStringLiteral("&Inštaluj"));
    Button1->setGeometry(324, 28, 89, 28);
    Button1->OnClick = [this] { Button1Click(); };

    Button2 = new TBitBtn(Panel1, QStringLiteral("Button2"));
    Button2->SetCaption(QStringLiteral("&Zruš"));
    Button2->setGeometry(324, 74, 89, 28);
    Button2->OnClick = [this] { Button2Click(); };

    OnShow = [this] { FormShow(); };
}

void TFInstall::FormShow()
{
    ESrcPath->SetText(QDir::toNativeSeparators(QDir::currentPath()));
    EDestPath->SetText(installfiles::DefaultDestination());
}

bool TFInstall::InstallCancelled() const { return !FProgress->Visible(); }

bool TFInstall::CopyFile(const QString& source, const QString& destination) { return ::CopyFile(source, destination); }

void TFInstall::Fail(const QString& message)
{
    FProgress->Hide();
    Application().MessageBox(message, InstallCaption, MB_OK | MB_ICONSTOP);
}

void TFInstall::Button1Click()
{
    using namespace installfiles;
    QString source = ESrcPath->Text();
    while (source.endsWith(Slash))
        source.chop(1);
    const bool engine = CBIdApi->isChecked();
    const QStringList programFiles{ProgramFile, FaceFile, FaceLicenceFile, HelpFile};

    // An empty destination would put the program into the root directory.
    if (EDestPath->Text().isEmpty()) {
        Fail(QStringLiteral("Cieľový adresár nie je zadaný.\nNič nebolo nainštalované."));
        return;
    }
    // A wrong source is found before anything is written.
    for (const QString& name : DbFiles() + programFiles) {
        if (!QFileInfo(source + Slash + name).isFile()) {
            Fail(QStringLiteral("Súbor %1 sa v zdrojovom adresári nenašiel.\nNič nebolo nainštalované.")
                     .arg(source + Slash + name));
            return;
        }
    }

    FProgress->Show();
    short counter = 0;
    // The directories may exist already; whether they are there is checked once below.
    QDir().mkdir(EDestPath->Text());
    QDir().mkdir(EDestPath->Text() + Slash + DbDir);
    if (!QFileInfo(EDestPath->Text() + Slash + DbDir).isDir()) {
        Fail(QStringLiteral("Cieľový adresár %1 nemožno vytvoriť.\nNič nebolo nainštalované.")
                 .arg(EDestPath->Text() + Slash + DbDir));
        return;
    }

    const auto copy = [&](const QString& name, const QString& destination, bool whole) {
        if (whole ? CopyFileWhole(source + Slash + name, destination, destination + PartSuffix)
                  : CopyFile(source + Slash + name, destination))
            return true;
        Fail(QStringLiteral("Súbor %1 nemožno skopírovať do %2.\nInštalácia nebola dokončená.")
                 .arg(source + Slash + name, destination));
        return false;
    };
    // A table already at the destination holds the school's data: a reinstallation keeps it,
    // and lays out the shipped table only where one is missing. Each copy is made under a
    // temporary name and takes the table's name only when whole: an installation cut short
    // leaves no table or a whole one, and its unfinished copy goes here or with the new copy.
    bool tablesKept = false;
    while (!InstallCancelled() && counter < DbFiles().size()) {
        ++counter;
        const QString& name = DbFiles()[counter - 1];
        const QString destination = EDestPath->Text() + Slash + DbDir + Slash + name;
        if (QFileInfo(destination).isFile()) {
            tablesKept = true;
            QFile::remove(destination + PartSuffix);
        } else if (!copy(name, destination, true))
            return;
        FProgress->SetPercent(short(TablesPercent * counter / DbFiles().size()));
    }
    // A stopped installation is no whole program: it ends here, with no success box.
    if (InstallCancelled()) {
        Close();
        return;
    }

    for (const QString& name : programFiles)
        if (!copy(name, EDestPath->Text() + Slash + name, false))
            return;
    if (!MakeRunnable(source + Slash + ProgramFile, EDestPath->Text() + Slash + ProgramFile)) {
        Fail(QStringLiteral("Program %1 nemožno pripraviť na spustenie.\nInštalácia nebola dokončená.")
                 .arg(EDestPath->Text() + Slash + ProgramFile));
        return;
    }
    FProgress->SetPercent(98);

    if (engine) {
        // The second disk stands where the first stood: the setup is started from the source.
        while (FIdapi->ShowModal() != mrCancel)
            if (WinExec(QuotedCommand(source + Slash + SetupProgram), SW_SHOW) > 31)
                break;
    }
    FProgress->SetPercent(100);
    FSucc->SetTablesKept(tablesKept);
    FSucc->ShowModal();
    Close();
}

void TFInstall::Button2Click() { Close(); }

void CreateInstallForms()
{
    Application().CreateForm(FInstall);
    Application().CreateForm(FProgress);
    Application().CreateForm(FSucc);
    Application().CreateForm(FIdapi);
}
