#pragma once

#include "platform/ui/Form.h"

#include <memory>

class TDataSource;
class TDBEdit;
class TDBGrid;
class TDBText;
class TField;
class TGroupBox;
class THint;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPanel;
class TQuery;
class TTable;

// The result detail: one test run answer by answer, with the student, the test, the times and
// the total points.
class TFVysl : public TForm {
    Q_OBJECT
public:
    TFVysl();
    ~TFVysl() override;

    // Shows the result of the student in detail; returns the modal result.
    int Execute(int studentIdx, int resultIdx);

    TQuery* QTestLog;
    TDataSource* DSTestLog;
    TTable* TVysl;
    TDataSource* DSVysl;
    TTable* TTest;
    TDataSource* DSTest;
    TTable* TZiak;
    TDataSource* DSZiak;

    TMainMenu* MainMenu1;
    TMenuItem* Nvrat1;
    TGroupBox* GBZiak;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TDBEdit* DBEdit1;
    TDBEdit* DBEdit2;
    TDBEdit* DBEdit3;
    TGroupBox* GBTest;
    TLabel* Label4;
    TDBText* DBText1;
    TLabel* Label5;
    TDBText* DBText2;
    TLabel* Label6;
    TDBText* DBText4;
    TLabel* Label7;
    TDBText* DBText3;
    TDBGrid* DBGVysl;
    TPanel* Panel2;
    TPanel* Panel1;
    TLabel* LHint;

    void QTestLogQUESTGetText(TField& sender, QString& text, bool displayText);
    void Nvrat1Click();
    void FormResize();

private:
    std::unique_ptr<THint> FHint;
};

extern TFVysl* FVysl;
