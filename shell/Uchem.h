#pragma once

#include "platform/db/Database.h"
#include "platform/ui/Form.h"

#include <functional>
#include <memory>

class TDataSource;
class TDBEdit;
class TDBGrid;
class TGroupBox;
class THint;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TQuery;
class TRadioGroup;
class TSpinEdit;
class TTable;

// The working commands of the main window, named by their handlers; each is guarded by the
// password and its own role test.
enum class TWorkCommand { Zleniny1, Nov1, Zvolen1, Edituj1, Test2, Cvienie1, Podaiaka1 };

// The main window: the person who signs in, the list of tests and the choice of question
// source; its menus open every other form.
class TFMain : public TForm {
    Q_OBJECT
public:
    TFMain();
    ~TFMain() override;

    // The number of questions of a random test or practice, always 5 to 50.
    int RandomCount() const;
    // -1 for random questions, otherwise the IDX of the test grid's current row.
    int ChosenTestIdx() const;

    QString ProgramDirectory() const { return FProgramDir; }

    // Sign-in. The shown person is the current record of TZiak; FSignedIn says that the
    // person's password was given.
    int StudentIdx() const;
    // True at once when signed in as the shown record, else asks for the password.
    bool EnsurePassword();
    // Asks for the shown person's password; FSignedIn becomes the outcome.
    bool AskPassword();
    // Whether the person numbered idx may run the command.
    static bool Admits(TWorkCommand command, int idx);
    // Run first by every working command: the password if not yet given, then the role test,
    // with the refusal box when the role is not admitted. True when the command may go on.
    bool GuardCommand(TWorkCommand command);

    TDatabase Database1;
    TTable* TTest;
    TTable* TZiak;
    TQuery* QMaxIdx;
    TDataSource* DSTest;
    TDataSource* DSZiak;

    TPanel* Panel1;
    TDBGrid* DBGTesty;
    TGroupBox* GBLogin;
    TLabel* LName;
    TLabel* LClass;
    TLabel* Label1;
    TDBEdit* DBEName;
    TDBEdit* DBESurname;
    TDBEdit* DBEClass;
    TRadioGroup* RGStyle;
    TSpinEdit* SERandomCount;
    TPanel* Panel2;
    TLabel* LHint;

    TMainMenu* MainMenu1;
    TMenuItem* Sbor1;
    TMenuItem* Koniec1;
    TMenuItem* Editor1;
    TMenuItem* Zleniny1;
    TMenuItem* Test1;
    TMenuItem* Nov1;
    TMenuItem* Zvolen1;
    TMenuItem* Test2;
    TMenuItem* Cvienie1;
    TMenuItem* Vsledky1;
    TMenuItem* Podaiaka1;
    TMenuItem* Odhlsi1;
    TMenuItem* Pomoc1;
    TMenuItem* Obsah1;
    TMenuItem* Oprograme1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Edituj1;

    void FormCreate();
    void FormDestroy();
    void FormShow();
    void FormClose();
    void FormResize();
    void FormCloseQuery(bool& canClose);
    void RGStyleClick();
    void Koniec1Click();
    void Zleniny1Click();
    void Nov1Click();
    void Zvolen1Click();
    void Edituj1Click();
    void Test2Click();
    void Cvienie1Click();
    void Podaiaka1Click();
    void Obsah1Click();
    void Oprograme1Click();
    void DBENameClick();
    void Odhlsi1Click();

private:
    void RegisterFace();
    // Opens the test editor on the current test, then shows the list as the editor left it.
    void EditCurrentTest();
    // Runs a test or practice with the main window hidden, and shows it in front again after.
    void RunHidden(const std::function<void()>& run);

    QString FProgramDir;
    std::unique_ptr<THint> FHint;
    bool FSignedIn = false;
    // The IDX whose password was checked; the sign-in holds only while that record is shown.
    int FSignedIdx = 0;
    // Clears the sign-in when the shown record is not the one that signed in.
    void CheckSignedPerson();
};

extern TFMain* FMain;

// The running program's own directory (with its trailing slash), from which every path of the
// program derives, and the database directory DB below it.
QString RunningProgramDir();
QString RunningDatabaseDir();

// "Heslo nebolo zadané správne" in a message box.
void ShowWrongPassword();
// The refusal box "Prístup bol zamietnutý.".
void ShowAccessRefused();
