/*
 * Pins how the text of a memo becomes a plan for starting something: a program line, a document
 * with the command registered for its extension, or nothing. Each case hands PlanFileReference the
 * memo text, a program folder, the kind of lookup and a lookup function, then compares the command
 * line as text and the argument list. Both forms are checked because they can differ: a path with
 * blanks may stand unquoted in the text while it is a single element of the list. The commands
 * come from functions in the tests, so results do not depend on what the machine has registered.
 */
#include "memo/special/core/file_reference.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using special::FileReferencePlan;
using special::LookupKind;
using Kind = FileReferencePlan::Kind;

// The key arrives in upper case and without its dot: "readme.txt" has to be looked up as "TXT", or
// its row would end as Nothing. An extension with no entry, such as QQZ, gets an empty string,
// which the plan turns into Nothing.
QString FakeLookup(const QString& extension) {
    if (extension == "TXT") return "C:\\WINDOWS\\NOTEPAD.EXE ";
    // The "/e" is what tells the two spreadsheet rows apart. With Registry the command is cut
    // after its first blank, so "/e" goes; with WinIni it stays and becomes an argument of its
    // own.
    if (extension == "XLS") return "C:\\Office\\EXCEL.EXE /e ";
    if (extension == "DOC") return "wordpad";  // no blank at its end
    if (extension == "CSV") return "sheet";    // spreadsheet-like, no blank at all
    return {};
}

TEST(PlanFileReference, CommandLinesByExtension) {
    // Needs its closing slash, because a bare file name is joined straight onto it: "readme.txt"
    // becomes "/home/u/kanvo/readme.txt".
    const QString home = "/home/u/kanvo/";
    struct Case {
        const char* name;
        QString text;
        LookupKind kind;
        Kind expectedKind;
        QString commandLine;
        QStringList argv;
    } cases[] = {
        {"program with an argument, further lines ignored",
         "C:\\TOOLS\\EDIT.EXE  memo.txt \r\nsecond line\r\nthird",
         LookupKind::Registry,
         Kind::Program,
         "C:\\TOOLS\\EDIT.EXE  memo.txt",
         {"C:\\TOOLS\\EDIT.EXE", "memo.txt"}},
        {"one-line program",
         "  calc.exe  ",
         LookupKind::Registry,
         Kind::Program,
         "calc.exe",
         {"calc.exe"}},
        {"program line with LF only",
         "run.bat -q\nnotes",
         LookupKind::Registry,
         Kind::Program,
         "run.bat -q",
         {"run.bat", "-q"}},
        {"quoted program path",
         "\"/opt/my tools/run.com\" a\r\n",
         LookupKind::WinIni,
         Kind::Program,
         "\"/opt/my tools/run.com\" a",
         {"/opt/my tools/run.com", "a"}},
        {"document without a folder opens in the program folder",
         "readme.txt",
         LookupKind::Registry,
         Kind::Document,
         "C:\\WINDOWS\\NOTEPAD.EXE " + home + "readme.txt",
         {"C:\\WINDOWS\\NOTEPAD.EXE", home + "readme.txt"}},
        {"document with a full path opens that path",
         "D:\\DATA\\plan.txt and more",
         LookupKind::Registry,
         Kind::Document,
         "C:\\WINDOWS\\NOTEPAD.EXE D:\\DATA\\plan.txt",
         {"C:\\WINDOWS\\NOTEPAD.EXE", "D:\\DATA\\plan.txt"}},
        {"spreadsheet: command cut after its first blank, path quoted",
         "/data/予算.xls",
         LookupKind::Registry,
         Kind::Document,
         "C:\\Office\\EXCEL.EXE \"/data/予算.xls\"",
         {"C:\\Office\\EXCEL.EXE", "/data/予算.xls"}},
        {"spreadsheet rule only with the registry lookup",
         "/data/a.xls",
         LookupKind::WinIni,
         Kind::Document,
         "C:\\Office\\EXCEL.EXE /e /data/a.xls",
         {"C:\\Office\\EXCEL.EXE", "/e", "/data/a.xls"}},
        {"command without a trailing blank gets one",
         "/d/letter.doc",
         LookupKind::Registry,
         Kind::Document,
         "wordpad /d/letter.doc",
         {"wordpad", "/d/letter.doc"}},
        {"a path with blanks stays one argument",
         "/home/u/my notes/a b.txt",
         LookupKind::Registry,
         Kind::Document,
         "C:\\WINDOWS\\NOTEPAD.EXE /home/u/my notes/a b.txt",
         {"C:\\WINDOWS\\NOTEPAD.EXE", "/home/u/my notes/a b.txt"}},
        {"nothing registered", "photo.qqz", LookupKind::Registry, Kind::Nothing, "", {}},
        {"no dot", "ただのメモ", LookupKind::Registry, Kind::Nothing, "", {}},
        {"dot at the end names no program", "おわり.", LookupKind::Registry, Kind::Nothing, "", {}},
        {"program on an empty first line",
         "\r\nrun.exe",
         LookupKind::Registry,
         Kind::Nothing,
         "",
         {}},
    };
    for (const auto& c : cases) {
        const FileReferencePlan plan = special::PlanFileReference(c.text, home, c.kind, FakeLookup);
        EXPECT_EQ(plan.kind, c.expectedKind) << c.name;
        EXPECT_EQ(plan.commandLine, c.commandLine) << c.name;
        EXPECT_EQ(plan.argv, c.argv) << c.name;
    }
}

// Cutting the command at its first blank would leave ".../Sheet" as the program. Since a file with
// the full name exists here, the whole path has to come out as one argument.
TEST(PlanFileReference, ExistingProgramWithBlanksInItsPathStaysWhole) {
    QTemporaryDir dir;
    const QString program = dir.filePath("Sheet App");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The blank at the end only separates the command from the document path; argv is compared
    // with the name without it.
    const auto lookup = [&](const QString&) { return program + " "; };
    const FileReferencePlan plan =
        special::PlanFileReference(u"/d/x.ods", "/h/", LookupKind::Registry, lookup);
    EXPECT_EQ(plan.kind, Kind::Document);
    EXPECT_EQ(plan.argv, QStringList({program, "/d/x.ods"}));
    // The extension is reported in upper case, while the path keeps the case it was written in.
    EXPECT_EQ(plan.extension, "ODS");
    EXPECT_EQ(plan.path, "/d/x.ods");
}

}  // namespace
