#include "memo/special/core/file_association.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/codepage.h"

namespace {

void Write(const QString& path, const QByteArray& content) {
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

TEST(ExecutableTypes, SubstringTestOnTheFixedText) {
    struct Case {
        QString extension;
        bool program;
    } cases[] = {
        {"EXE", true},
        {"exe", true},
        {"Com", true},
        {"BAT", true},
        {"PIF", true},
        // A substring test: blanks take part in it.
        {"OM ", true},
        {"E C", true},
        {"EX", true},
        {"X", true},
        {"TXT", false},
        {"XLS", false},
        {"WAV", false},
        {"EXEC", false},
        {"CMD", false},
        // A text ending in its dot names no program.
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(special::IsExecutableType(c.extension), c.program) << c.extension.toStdString();
    }
}

TEST(CutOpenCommand, QuotesAndPlaceholderRules) {
    struct Case {
        QString command;
        QString expected;
    } cases[] = {
        // Program and document both quoted: all four quotes go, the blank stays.
        {R"("C:\Program Files\App\app.exe" "%1")", R"(C:\Program Files\App\app.exe )"},
        {R"(  "C:\App\app.exe" "%1"  )", R"(C:\App\app.exe )"},
        {R"(C:\WINDOWS\NOTEPAD.EXE %1)", R"(C:\WINDOWS\NOTEPAD.EXE )"},
        // Only the first "%1" cuts; switches in front of it stay.
        {R"(C:\Office\EXCEL.EXE /e "%1" %1)", R"(C:\Office\EXCEL.EXE /e )"},
        // Without a leading quote, three quotes are removed and a fourth stays.
        {R"(app "a" "b")", R"(app a b")"},
        // Desktop field codes play the role of "%1".
        {"gimp-2.10 %U", "gimp-2.10 "},
        {"libreoffice --calc %F", "libreoffice --calc "},
        {"viewer %u", "viewer "},
        {R"("/opt/My Viewer/view" "%f")", "/opt/My Viewer/view "},
        // Nothing to cut.
        {"C:\\APP\\APP.EXE", "C:\\APP\\APP.EXE"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(special::CutOpenCommand(c.command), c.expected) << c.command.toStdString();
    }
}

// A desktop of our own: associations and entries in a test folder.
class XdgFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        where_.configDirs = {dir_.filePath("config")};
        where_.dataDirs = {dir_.filePath("data-home"), dir_.filePath("data-system")};
        Entry("data-home", "text-viewer.desktop", "text-viewer %f");
        Entry("data-home", "quoted.desktop", R"("/opt/Sheet App/sheet" "%U")");
        Entry("data-home", "paint.desktop", "paint --new-window %i %U");
        Entry("data-home", "hidden.desktop", "hidden %f", "Hidden=true\n");
        Entry("data-system", "sound-player.desktop", "sound-player");
        Entry("data-system", "vendor/picture.desktop", "picture %f");
        Write(dir_.filePath("config/mimeapps.list"),
              "[Added Associations]\n"
              "image/png=paint.desktop\n"
              "\n"
              "[Default Applications]\n"
              "text/plain=missing.desktop;text-viewer.desktop;\n"
              "application/vnd.ms-excel=quoted.desktop\n"
              "image/bmp=hidden.desktop;vendor-picture.desktop\n");
        Write(dir_.filePath("data-system/applications/mimeinfo.cache"),
              "[MIME Cache]\n"
              "audio/x-wav=sound-player.desktop;\n"
              "audio/vnd.wave=sound-player.desktop;\n");
    }

    void Entry(const QString& dataDir, const QString& id, const QString& exec,
               const QByteArray& extra = {}) {
        Write(dir_.filePath(dataDir + "/applications/" + id),
              "[Desktop Entry]\nType=Application\nName=X\nExec=" + exec.toUtf8() + "\n" + extra +
                  "[Desktop Action other]\nExec=wrong %f\n");
    }

    QTemporaryDir dir_;
    special::XdgLocations where_;
};

TEST_F(XdgFixture, RegistryOpenCommandFromTheDesktopAssociations) {
    struct Case {
        QString extension;
        QString expected;
    } cases[] = {
        // Default application; an uninstalled first choice is passed over.
        {"TXT", "text-viewer "},
        {"txt", "text-viewer "},
        // Quoted program path and quoted placeholder: the bare path and one blank.
        {"XLS", "/opt/Sheet App/sheet "},
        // Hidden entries do not count; "vendor-picture" lives in vendor/.
        {"BMP", "picture "},
        // Added associations count when no default is set; field codes go.
        {"PNG", "paint --new-window  "},
        // The system cache, and an Exec without any placeholder.
        {"WAV", "sound-player"},
        // A type whose parent type has an association (C source is text).
        {"C", "text-viewer "},
        // Nothing registered.
        {"PDF", ""},
        {"QQZ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(special::RegistryOpenCommand(c.extension, where_), c.expected)
            << c.extension.toStdString();
    }
}

TEST_F(XdgFixture, WinIniExtensionsSection) {
    const QString windows = dir_.filePath("WINDOWS");
    Write(windows + "/WIN.INI", cp932::Encode(u"[windows]\r\n"
                                              u"txt=wrong.exe ^.txt\r\n"
                                              u"[Extensions]\r\n"
                                              u"bmp=pbrush.exe ^.bmp\r\n"
                                              u"wri=write.exe ^.wri\r\n"
                                              u"doc=\r\n"
                                              u"ini=notepad.exe\r\n"
                                              u"[mci extensions]\r\n"
                                              u"xls=C:\\表計算\\calc.exe ^.xls\r\n"
                                              u"odd=^x=y\r\n"));
    struct Case {
        QString extension;
        QString expected;
    } cases[] = {
        {"BMP", "pbrush.exe "},
        {"bmp", "pbrush.exe "},
        {"WRI", "write.exe "},
        // The search runs on past the next section header.
        {"XLS", u"C:\\表計算\\calc.exe "_qs},
        // Lines before "[Extensions]" are not read.
        {"TXT", ""},
        {"DOC", ""},
        // A line without "^" gives the rest of the line.
        {"INI", "notepad.exe"},
        // A "^" before the "=" gives nothing.
        {"ODD", ""},
        {"ZZZ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(special::WinIniOpenCommand(c.extension, windows, where_), c.expected)
            << c.extension.toStdString();
        // A trailing "\" on the Windows folder changes nothing.
        EXPECT_EQ(special::WinIniOpenCommand(c.extension, windows + "\\", where_), c.expected);
    }
}

TEST_F(XdgFixture, WinIniWithoutTheSectionOrTheFile) {
    const QString windows = dir_.filePath("W");
    Write(windows + "/win.ini", "[windows]\r\nbmp=pbrush.exe ^.bmp\r\n");
    EXPECT_EQ(special::WinIniOpenCommand(u"BMP", windows, where_), QString());
    EXPECT_EQ(special::WinIniOpenCommand(u"BMP", dir_.filePath("nowhere"), where_), QString());
    // Without a Windows folder the desktop's association answers.
    EXPECT_EQ(special::WinIniOpenCommand(u"TXT", QString(), where_), u"text-viewer "_qs);
}

TEST_F(XdgFixture, EnvironmentPointsTheLookups) {
    // The lookups without explicit folders read them from the environment
    // (data folders separated by ":"), and win.ini from $windir.
    const QString windows = dir_.filePath("WINDOWS");
    Write(windows + "/win.ini", "[Extensions]\r\nwri=write.exe ^.wri\r\n");
    const QByteArray saved[] = {qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_CONFIG_DIRS"),
                                qgetenv("XDG_DATA_HOME"), qgetenv("XDG_DATA_DIRS"),
                                qgetenv("windir")};
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath("config")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir_.filePath("none")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath("none")));
    // The system folder stays last: the MIME types themselves come from there.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dir_.filePath("data-home") + ":" +
                                               dir_.filePath("data-system") + ":/usr/share"));
    qunsetenv("windir");
    EXPECT_EQ(special::RegistryOpenCommand(u"TXT"), u"text-viewer "_qs);
    EXPECT_EQ(special::RegistryOpenCommand(u"BMP"), u"picture "_qs);
    EXPECT_EQ(special::WinIniOpenCommand(u"TXT"), u"text-viewer "_qs);
    qputenv("windir", QFile::encodeName(windows));
    EXPECT_EQ(special::WinIniOpenCommand(u"WRI"), u"write.exe "_qs);
    EXPECT_EQ(special::WinIniOpenCommand(u"TXT"), QString());
    const char* names[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                           "windir"};
    for (int i = 0; i < 5; ++i) {
        if (saved[i].isNull()) {
            qunsetenv(names[i]);
        } else {
            qputenv(names[i], saved[i]);
        }
    }
}

}  // namespace
