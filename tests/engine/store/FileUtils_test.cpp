/*
 * Checks how file names become paths and bytes: search order, cached lookups, files beside their
 * namer, the size limit, and the choice of asset root and writable folder. The tests write small
 * files into a scratch folder and ask for them back by relative or absolute name. They set no root
 * first, so they count on the kAssets scratch folder already being the asset root. FileUtils comes
 * from getInstance(), so search paths and roots set here change an object that outlives the single
 * test.
 */
#include "engine/store/FileUtils.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace nestguard {

namespace fs = std::filesystem;
using ng::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { files_ = FileUtils::getInstance(); }
    void write(const std::string& relative, const std::string& text) {
        assets_.write(relative, text);
    }

    ScratchFolder assets_{ScratchFolder::kAssets};
    // Initialised from assets_, so it has to stay declared after it: members are built in
    // declaration order.
    const fs::path root_ = assets_.path();
    FileUtils* files_ = nullptr;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderBeforeTheRoot) {
    write("a.txt", "root");
    write("publish/a.txt", "publish");
    write("ui/a.txt", "ui");
    write("ui/b.txt", "ui b");
    // a.txt exists in three places and b.txt only under ui/, so the first lookup shows the order
    // and the second shows the fall through to a later path.
    files_->setSearchPaths({"publish/", "ui/"});

    EXPECT_EQ(files_->getStringFromFile("a.txt"), "publish");
    EXPECT_EQ(files_->getStringFromFile("b.txt"), "ui b");
    EXPECT_EQ(files_->fullPathForFilename("b.txt"), (root_ / "ui/b.txt").string());

    // a.txt was already looked up as publish/a.txt; a remembered path would still give "publish"
    // here.
    files_->setSearchPaths({"ui/", "publish/"});
    EXPECT_EQ(files_->getStringFromFile("a.txt"), "ui") << "changing the paths drops the cache";

    files_->setSearchPaths({});
    EXPECT_EQ(files_->getStringFromFile("a.txt"), "root");
    // A name that already carries its folder is found from the root.
    EXPECT_EQ(files_->getStringFromFile("publish/a.txt"), "publish");
}

// Pictures named by a skeleton, an effect or a font are looked for beside the file that names
// them first, then through the search paths.
TEST_F(FileUtilsTest, ANamedFileIsTakenFromBesideItsNamerWhenItIsThere) {
    write("Enemy/slime.png", "beside");
    write("shared.png", "root");
    struct Case {
        const char* name;
        const char* folder;
        const char* expected;
    };
    // The cases keep only pointers into this string, so it must outlive the array.
    const std::string absolute = (root_ / "shared.png").string();
    // A name is joined to the folder only when that file exists; otherwise it comes back
    // unchanged, even if nothing is there: "slime.png" with no folder stays "slime.png" although
    // the root holds no such file.
    const Case cases[] = {
        {"slime.png", "Enemy/", "Enemy/slime.png"},
        {"shared.png", "Enemy/", "shared.png"},  // not beside: left to the search paths
        {"slime.png", "", "slime.png"},
        {"", "Enemy/", ""},
        {absolute.c_str(), "Enemy/", absolute.c_str()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files_->resolveBeside(c.name, c.folder), c.expected)
            << c.name << " in " << c.folder;
    }
    // The slash stays on the folder, so a name can be appended directly; a name without a slash
    // gives an empty folder.
    EXPECT_EQ(FileUtils::folderOf("effect/baozha.json"), "effect/");
    EXPECT_EQ(FileUtils::folderOf("/a/b/c.ExportJson"), "/a/b/");
    EXPECT_EQ(FileUtils::folderOf("plain.json"), "");
}

TEST_F(FileUtilsTest, AbsoluteAndMissingNames) {
    write("x/abs.bin", "abs");
    const std::string absolute = (root_ / "x/abs.bin").string();
    EXPECT_EQ(files_->fullPathForFilename(absolute), absolute);
    EXPECT_TRUE(files_->isFileExist(absolute));

    EXPECT_EQ(files_->fullPathForFilename("nope.png"), "");
    EXPECT_FALSE(files_->isFileExist("nope.png"));
    EXPECT_FALSE(files_->isFileExist(""));
    // An empty string stands for a missing file here, the same as an empty file would give; only
    // the optional from getDataFromFile tells the two apart.
    EXPECT_EQ(files_->getStringFromFile("nope.png"), "");
    EXPECT_FALSE(files_->getDataFromFile("nope.png").has_value());
    EXPECT_FALSE(files_->getDataFromFile((root_ / "missing").string()).has_value());
    // A folder is found but cannot be read as a file.
    EXPECT_FALSE(files_->getDataFromFile("x").has_value());
}

TEST_F(FileUtilsTest, BinaryDataIsReadWhole) {
    // The length is given because the first byte is zero, where a plain C string would end. The
    // line-ending bytes and 0x1a would show up a read in text mode.
    const std::string bytes("\x00\xff\x01\r\n\x1a", 6);
    write("data.bin", bytes);
    auto data = files_->getDataFromFile("data.bin");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(std::string(data->begin(), data->end()), bytes);

    write("empty.txt", "");
    auto empty = files_->getDataFromFile("empty.txt");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

// Sparse files: their size costs the disk nothing.
TEST_F(FileUtilsTest, AFileLargerThanTheLimitIsRefusedWithOneLine) {
    struct Case {
        std::uintmax_t size;
        bool read;
    };
    // The limit itself, 67108864 bytes, is still read and one byte more is not. 4 << 30 is 2^32,
    // which would become 0 if the size were cut to 32 bits.
    const Case cases[] = {
        {FileUtils::kMaxFileBytes, true},
        {FileUtils::kMaxFileBytes + 1, false},
        {std::uintmax_t{4} << 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // resize_file needs an existing file, so an empty one is written first and then stretched.
        write("big.xml", "");
        fs::resize_file(root_ / "big.xml", c.size);
        // The limit must hold both for a lookup by name and for a direct read of a path.
        for (bool byName : {true, false}) {
            testing::internal::CaptureStderr();
            auto data = byName ? files_->getDataFromFile("big.xml")
                               : FileUtils::readFile((root_ / "big.xml").string());
            std::string log = testing::internal::GetCapturedStderr();
            EXPECT_EQ(data.has_value(), c.read);
            if (c.read) {
                EXPECT_EQ(data->size(), c.size);
                EXPECT_EQ(log, "");
            } else {
                // The whole captured output is compared, so a second line would fail; the full
                // path is reported even when the file was asked for by its short name.
                EXPECT_EQ(log, "FileUtils: \"" + (root_ / "big.xml").string() +
                                   "\" holds more than 67108864 bytes, more than any file of "
                                   "the game; not read\n");
            }
        }
    }
}

TEST_F(FileUtilsTest, NewFileIsFoundAfterAnEarlierMiss) {
    // This miss must not be remembered, or the file written next would stay invisible.
    EXPECT_FALSE(files_->isFileExist("late.txt"));
    write("late.txt", "here");
    EXPECT_EQ(files_->getStringFromFile("late.txt"), "here");
}

// Runs in another working directory for the length of a scope.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const fs::path& dir) : before_(fs::current_path()) {
        fs::current_path(dir);
    }
    ~WorkingDirectory() { fs::current_path(before_); }
    // A copy would set the directory back a second time, at the end of its own life.
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    fs::path before_;
};

TEST_F(FileUtilsTest, WhatIsLoadedDoesNotDependOnTheWorkingDirectory) {
    write("elsewhere/only-here.txt", "cwd");
    write("assets/a.txt", "asset");
    {
        WorkingDirectory inside(root_ / "elsewhere");
        EXPECT_EQ(files_->fullPathForFilename("only-here.txt"), "")
            << "a name outside the asset folder is not taken from the working directory";
    }
    {
        WorkingDirectory inside(root_);
        // The relative root is set while the working directory is root_, so it has to resolve to
        // root_/assets and stay there after the scope ends.
        files_->setAssetRoot("assets");
    }
    EXPECT_TRUE(fs::path(files_->getAssetRoot()).is_absolute());
    // Compares the folders themselves, not how their paths are spelled.
    EXPECT_TRUE(fs::equivalent(files_->getAssetRoot(), root_ / "assets"));
    WorkingDirectory moved(root_ / "elsewhere");
    EXPECT_EQ(files_->getStringFromFile("a.txt"), "asset")
        << "a relative root is taken from the working directory it was set in";
}

TEST_F(FileUtilsTest, TheFirstFolderHoldingTheMarkerBecomesTheRoot) {
    write("none/other.txt", "");
    write("first/marker.xml", "1");
    write("second/marker.xml", "2");
    const std::string none = (root_ / "none").string();
    const std::string first = (root_ / "first").string();
    const std::string second = (root_ / "second").string();
    const std::string missing = (root_ / "missing").string();

    // The empty name, the missing folder and the folder without the marker are passed over; first
    // then wins over second by order alone.
    EXPECT_TRUE(files_->chooseAssetRoot({"", missing, none, first, second}, "marker.xml"));
    EXPECT_EQ(files_->getAssetRoot(), first);
    EXPECT_EQ(files_->getStringFromFile("marker.xml"), "1");

    EXPECT_TRUE(files_->chooseAssetRoot({second, first}, "marker.xml"));
    EXPECT_EQ(files_->getStringFromFile("marker.xml"), "2") << "a new root drops the cache";

    EXPECT_FALSE(files_->chooseAssetRoot({missing, none}, "marker.xml"));
    EXPECT_FALSE(files_->chooseAssetRoot({}, "marker.xml"));
    EXPECT_EQ(files_->getAssetRoot(), second) << "no folder found leaves the root";
}

TEST_F(FileUtilsTest, ProgramFolderIsTheExecutablesFolder) {
    std::string folder = FileUtils::getProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // Dividing by "" adds the trailing slash; without it the two paths would differ by an empty
    // last element.
    EXPECT_EQ(fs::path(folder), fs::read_symlink("/proc/self/exe").parent_path() / "");
}

TEST_F(FileUtilsTest, WritablePathOverrideIsCreatedAndEndsInSlash) {
    const std::string dir = (root_ / "data/deep").string();
    files_->setWritablePath(dir);
    EXPECT_EQ(files_->getWritablePath(), dir + "/");
    EXPECT_TRUE(fs::is_directory(dir));
    // The instance lives on after this test, so the override into the scratch folder is not left
    // in place.
    files_->setWritablePath("");
}

}  // namespace

}  // namespace nestguard
