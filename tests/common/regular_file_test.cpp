// Names that lead to a pipe or a device are refused at once by every reader
// and writer of the files both programs keep, instead of blocking in the
// open (a FIFO) or reading for ever (/dev/zero).
#include "common/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <future>

#include "common/atomic_file.h"
#include "common/line_reader.h"

namespace {

using namespace std::chrono_literals;

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        fifo_ = dir_.filePath("X.KVN");
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
        zero_ = dir_.filePath("Z.KVN");
        ASSERT_TRUE(QFile::link("/dev/zero", zero_));
        folder_ = dir_.filePath("D.KVN");
        ASSERT_TRUE(QDir().mkdir(folder_));
        regular_ = dir_.filePath("R.KVN");
        QFile file(regular_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[a] 97/05/10 12:00\r\nbody\r\n");
    }

    // Runs an action that must return at once. Should it block on the FIFO,
    // a writer is let in so the test ends with a failure instead of hanging.
    template <class Action>
    auto WithoutBlocking(Action action) {
        auto result = std::async(std::launch::async, action);
        if (result.wait_for(5s) == std::future_status::timeout) {
            ADD_FAILURE() << "blocked on the FIFO";
            const int fd = ::open(QFile::encodeName(fifo_).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        return result.get();
    }

    QTemporaryDir dir_;
    QString fifo_, zero_, folder_, regular_;
};

TEST_F(RegularFileTest, PipesAndDevicesAreRefusedByEveryOpening) {
    for (const QString& path : {fifo_, zero_, folder_}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(regular_file::ExistsButNotRegular(path));
        for (const char* mode : {"rb", "ab", "a+b"}) {
            std::FILE* f = WithoutBlocking([&] {
                errno = 0;
                std::FILE* opened = regular_file::Open(path, mode);
                EXPECT_EQ(errno, path == folder_ ? EISDIR : regular_file::kNotRegular) << mode;
                return opened;
            });
            EXPECT_EQ(f, nullptr) << mode;
            if (f) std::fclose(f);
        }
        QFile qfile;
        EXPECT_FALSE(WithoutBlocking([&] { return regular_file::OpenForReading(&qfile, path); }));
        EXPECT_FALSE(WithoutBlocking([&] { return LineReader(path).IsOpen(); }));
        const QString copy = dir_.filePath("copy.KVN");
        const FileError error =
            WithoutBlocking([&] { return AtomicCopy(path, copy, dir_.filePath("copy.tmp")); });
        EXPECT_FALSE(error.Ok());
        EXPECT_FALSE(QFileInfo::exists(copy));
    }
    // The message says what the name is.
    EXPECT_EQ(SystemErrorText(regular_file::kNotRegular),
              QStringLiteral("通常のファイルではありません（パイプや装置など）"));
    EXPECT_TRUE(
        regular_file::NotRegularText(fifo_).contains(QStringLiteral("通常のファイルではない")));
}

TEST_F(RegularFileTest, RegularAndMissingFilesAreOpenedAsBefore) {
    EXPECT_FALSE(regular_file::ExistsButNotRegular(regular_));
    EXPECT_FALSE(regular_file::ExistsButNotRegular(dir_.filePath("missing.KVN")));

    std::FILE* f = regular_file::Open(regular_, "rb");
    ASSERT_NE(f, nullptr);
    char head[4] = {};
    EXPECT_EQ(std::fread(head, 1, 3, f), 3u);
    EXPECT_STREQ(head, "[a]");
    std::fclose(f);

    // Appending creates a missing file; a link to a regular file is followed.
    const QString created = dir_.filePath("new.DAT");
    f = regular_file::Open(created, "ab");
    ASSERT_NE(f, nullptr);
    EXPECT_GE(std::fputs("x\r\n", f), 0);
    std::fclose(f);
    const QString link = dir_.filePath("link.DAT");
    ASSERT_TRUE(QFile::link(created, link));
    f = regular_file::Open(link, "a+b");
    ASSERT_NE(f, nullptr);
    EXPECT_GE(std::fputs("y\r\n", f), 0);
    std::fclose(f);
    QFile back(created);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("x\r\ny\r\n"));

    QFile qfile;
    ASSERT_TRUE(regular_file::OpenForReading(&qfile, regular_));
    EXPECT_TRUE(qfile.readAll().startsWith("[a] 97/05/10"));
}

}  // namespace
