// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a character file: as given, else in the program's characters folders.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/file/character_path.h"
#include "service/service_error.h"

namespace quenmor::engine {
namespace {

// Checks the search for a character file against real files in temporary folders, and the folders
// searched by default. Each fixture test runs with the process's working directory moved to an
// empty temporary folder, so a relative name can match only what the test itself puts there. Empty
// files are enough, since the path is resolved without loading a character.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A working directory and a characters folder, each in its own temporary folder.
class CharacterPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(work_.isValid() && folder_.isValid());
        // Read before the directory changes, or TearDown would have no way back.
        previous_ = QDir::currentPath();
        QDir::setCurrent(work_.path());
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time it is deleted.
    void TearDown() override { QDir::setCurrent(previous_); }

    QTemporaryDir work_;
    QTemporaryDir folder_;
    QString previous_;
};

TEST_F(CharacterPathTest, ARelativePathIsFirstLookedForFromTheWorkingDirectory) {
    Touch(work_.filePath(QStringLiteral("Merlin.acs")));
    Touch(folder_.filePath(QStringLiteral("Merlin.acs")));
    // Both places hold the file, and the result is the relative path as given, not an absolute
    // one.
    EXPECT_EQ(ResolveCharacterPath(QStringLiteral("Merlin.acs"), {folder_.path()}),
              QStringLiteral("Merlin.acs"));
}

TEST_F(CharacterPathTest, ARelativePathNotInTheWorkingDirectoryIsFoundInTheFolders) {
    // Stays empty and is listed first, so the search has to go on past a folder without the file.
    QTemporaryDir other;
    Touch(folder_.filePath(QStringLiteral("sub/Merlin.acs")));
    EXPECT_EQ(
        ResolveCharacterPath(QStringLiteral("sub/Merlin.acs"), {other.path(), folder_.path()}),
        folder_.filePath(QStringLiteral("sub/Merlin.acs")));
}

TEST_F(CharacterPathTest, AnAbsolutePathIsNeverLookedForInTheFolders) {
    Touch(folder_.filePath(QStringLiteral("Merlin.acs")));
    // A file of the same name does exist in the folder, so falling back to the bare file name
    // would wrongly succeed.
    const QString missing = work_.filePath(QStringLiteral("Merlin.acs"));
    try {
        ResolveCharacterPath(missing, {folder_.path()});
        FAIL() << "found " << missing.toStdString();
    } catch (const service::ServiceError& error) {
        EXPECT_EQ(error.message(), missing + QStringLiteral(": no such character file"));
    }
}

TEST_F(CharacterPathTest, AFileFoundNowhereIsAnErrorNamingIt) {
    try {
        ResolveCharacterPath(QStringLiteral("Merlin2.acs"), {folder_.path()});
        FAIL() << "found Merlin2.acs";
    } catch (const service::ServiceError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Merlin2.acs: no such character file"));
    }
}

TEST_F(CharacterPathTest, AFolderIsNotACharacterFile) {
    QDir(work_.path()).mkdir(QStringLiteral("Merlin.acs"));
    EXPECT_THROW(ResolveCharacterPath(QStringLiteral("Merlin.acs"), {}), service::ServiceError);
}

TEST(CharacterFoldersTest, AreBesideTheProgramThenTheInstalledDataFolder) {
    int argc = 1;
    char name[] = "character_path_test";
    char* argv[] = {name, nullptr};
    // applicationDirPath needs a living application object, and that object refers to argc and
    // argv, which must outlive it.
    const QCoreApplication application(argc, argv);
    const QStringList folders = CharacterFolders();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[0], QCoreApplication::applicationDirPath() + QStringLiteral("/characters"));
    EXPECT_TRUE(folders[1].endsWith(QStringLiteral("share/quenmor/characters")));
}

}  // namespace
}  // namespace quenmor::engine
