// A second program on a shared DB directory, for the tests of several programs at once.
//
//   torva_driver run <DB directory>
//       drives the real test runner; reads one command a line from stdin and answers each with
//       one line, "ok ..." or "error <message>":
//       start <student> <test> | type <text> | next | prior | finish | quit
//   torva_driver edit <DB directory>
//       drives the real test editor in the same way; the editor stays open between commands:
//       open <test> (answered once it is shown) | add <row> <direction 0/1> <points> (the
//       picker on all compounds) | remove <row> | close (answered once the work is stored) |
//       hold <table> (takes the table file's write lock and keeps it) | release | quit
//   torva_driver score <DB directory> <result IDX> <N>
//       scores the run and ends the process at once (exit code 42) before the N-th write, sync,
//       truncation or deletion of a file that the scoring makes; exit code 0 when it finished.

#include "core/Tables.h"
#include "editors/Uetest.h"
#include "editors/Uqsel.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/ui/DataGrid.h"
#include "support/ModalScript.h"
#include "support/NetworkFolder.h"
#include "support/VfsShim.h"
#include "testing/Urc.h"
#include "testing/Urcform.h"
#include "testing/Utest.h"
#include "testing/Utestc.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <SQLiteCpp/Database.h>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int KilledExitCode = 42;

// --- a file-system shim that ends the process at the N-th change to a file ---------------

int failAt = 0;   // 0: not armed
int changes = 0;

void change()
{
    if (failAt > 0 && ++changes == failAt)
        _exit(KilledExitCode);
}

void installShim()
{
    vfs_shim::Register("torva_faults", [](vfs_shim::Call, const char*) { change(); });
}

// --- the modes -------------------------------------------------------------------------

void connect(TDatabase& database, const char* directory)
{
    database.DatabaseName = QStringLiteral("DBCHEM");
    database.Params << QStringLiteral("PATH=") + QString::fromLocal8Bit(directory);
    database.Tables = tables::Files();
    database.Open();
}

int score(const char* directory, int resultIdx, int n)
{
    installShim();
    TDatabase database;
    connect(database, directory);
    TEvaluate evaluate;
    evaluate.SetDatabase(QStringLiteral("DBCHEM"));
    failAt = n;
    evaluate.EvaluateTest(resultIdx);
    return 0;
}

template <class T>
void create(T*& global)
{
    global = new T();
    global->DoCreate();
}

std::string runCommand(const std::string& line)
{
    const auto space = line.find(' ');
    const std::string verb = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (verb == "start") {
        int student = 0, test = 0;
        std::sscanf(rest.c_str(), "%d %d", &student, &test);
        FTest->StartRun(student, test);
    } else if (verb == "type") {
        ModalScript::typeText(*FTest, QStringLiteral("EForm"), QString::fromUtf8(rest.c_str()));
    } else if (verb == "next") {
        FTest->BBNextClick();
    } else if (verb == "prior") {
        FTest->BBPriorClick();
    } else if (verb == "finish") {
        auto script = ModalScript::Arm({[](TForm& f) { ModalScript::click(f, QStringLiteral("BBNo")); }});
        FTest->CompleteRun();
        return "ok " + std::to_string(FTest->TVysledky->FieldByName(QStringLiteral("IDX")).AsInteger());
    } else {
        return "error unknown command";
    }
    return "ok";
}

int run(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ModalScript::Install();
    TDatabase database;
    connect(database, argv[2]);
    create(FTestConfirm);
    create(FResultConfirm);
    create(FTest);
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line) && line != "quit";) {
        std::string answer;
        try {
            answer = runCommand(line);
        } catch (const std::exception& e) {
            answer = std::string("error ") + e.what();
        }
        std::cout << answer << std::endl;
    }
    TForm::DestroyForm(FTest);
    TForm::DestroyForm(FResultConfirm);
    TForm::DestroyForm(FTestConfirm);
    return 0;
}

void answer(const std::string& line) { std::cout << line << std::endl; }

// The editor's own steps run inside its modal loop, so the commands arrive through the event loop.
class EditDriver {
public:
    explicit EditDriver(TDatabase& database) : m_database(database), m_input(0, QSocketNotifier::Read)
    {
        QObject::connect(&m_input, &QSocketNotifier::activated, [this] { readInput(); });
    }

private:
    void readInput()
    {
        char chunk[512];
        const ssize_t read = ::read(0, chunk, sizeof chunk);
        if (read <= 0)
            _exit(0);
        m_pending.append(chunk, int(read));
        for (int end; (end = m_pending.indexOf('\n')) >= 0;) {
            const std::string line = m_pending.left(end).toStdString();
            m_pending.remove(0, end + 1);
            m_input.setEnabled(false);
            try {
                run(line);
            } catch (const std::exception& e) {
                answer(std::string("error ") + e.what());
            }
            m_input.setEnabled(true);
        }
    }

    void run(const std::string& line)
    {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        using namespace ModalScript;
        if (verb == "open") {
            int test = 0;
            words >> test;
            QTimer::singleShot(0, [this, test] { edit(test); });
        } else if (verb == "add") {
            int row = 0, direction = 0;
            std::string points;
            words >> row >> direction >> points;
            auto script = Arm({[=](TForm& f) {
                chooseItem(f, QStringLiteral("CBKatg"), 0);
                find<TDBGrid>(f, QStringLiteral("DBGZluc"))->SelectRow(row);
                chooseItem(f, QStringLiteral("RGOdp"), direction);
                setText(f, QStringLiteral("CBBody"), QString::fromStdString(points));
                click(f, QStringLiteral("BitBtn1"));
            }});
            click(*FETest, QStringLiteral("BitBtn4"));
            answer("ok");
        } else if (verb == "remove") {
            int row = 0;
            words >> row;
            FETest->DBGTestObs->SelectRow(row);
            click(*FETest, QStringLiteral("BitBtn5"));
            answer("ok");
        } else if (verb == "close") {
            // Answered by edit() once the editor has stored its work.
            click(*FETest, QStringLiteral("BitBtn1"));
        } else if (verb == "hold") {
            std::string table;
            words >> table;
            m_holder = std::make_unique<SQLite::Database>(m_database.TableFile(QString::fromStdString(table)).toStdString(),
                                                          SQLite::OPEN_READWRITE);
            m_holder->exec("BEGIN IMMEDIATE");
            answer("ok");
        } else if (verb == "release") {
            m_holder.reset();
            answer("ok");
        } else if (verb == "quit") {
            _exit(0);
        } else {
            answer("error unknown command");
        }
    }

    void edit(int test)
    {
        bool shown = false;
        // The editor stays open for the commands that follow.
        auto script = ModalScript::Arm({[&](TForm&) {
            shown = true;
            answer("ok");
        }}, std::chrono::hours(1));
        FETest->Execute(test);
        answer(shown ? "ok" : "error no test " + std::to_string(test));
    }

    TDatabase& m_database;
    QSocketNotifier m_input;
    QByteArray m_pending;
    std::unique_ptr<SQLite::Database> m_holder;  // rolls back as it closes
};

int edit(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ModalScript::Install();
    TDatabase database;
    connect(database, argv[2]);
    create(FQuestSel);
    create(FETest);
    EditDriver driver(database);
    answer("ready");
    return app.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    // A DB directory on a network folder, for the benchmarks.
    network_folder::InstallFromEnvironment();
    try {
        if (argc == 3 && std::strcmp(argv[1], "run") == 0)
            return run(argc, argv);
        if (argc == 3 && std::strcmp(argv[1], "edit") == 0)
            return edit(argc, argv);
        if (argc == 5 && std::strcmp(argv[1], "score") == 0)
            return score(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
    std::cerr << "usage: torva_driver run <DB> | edit <DB> | score <DB> <result> <N>" << std::endl;
    return 2;
}
