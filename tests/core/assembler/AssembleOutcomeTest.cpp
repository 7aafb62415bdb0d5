// SPDX-License-Identifier: GPL-3.0-or-later
#include "../TempFolder.h"

#include "assembler/AssembleCommand.h"
#include "assembler/Assembler.h"
#include "assembler/FileNames.h"
#include "options/OptionSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace q5;

namespace {

// Runs one assembly per table row and compares the outcome's fields with what the row expects. A
// row pairs a source with file options and, in the last three, an obstacle that makes an output
// file fail. The base class supplies the folder, which the loop empties again for each row.
class AssembleOutcomeTest : public TempFolderTest {
protected:
    AssembleOutcomeTest() : TempFolderTest("q5-outcome-") {}
};

// The window and q5 read these fields instead of guessing from the status text: which
// stage the command reached, whether the emulator may load the code, and whether an
// error was recorded all come from the core.
TEST_F(AssembleOutcomeTest, TellsHowFarTheCommandCameAndWhetherTheCodeMayRun)
{
    namespace fs = std::filesystem;
    const QStringList good = {"        HALT"};
    const QStringList pass2Error = {"        MOV R1"};
    // The second definition of the same label stops the command in pass 1, so this row expects no
    // pass 2.
    const QStringList pass1Abort = {"a:     HALT", "a:     HALT"};
    const struct {
        const char* name;
        QStringList source;
        bool listing;
        bool images;
        // A directory under the output's name makes opening it fail; a link to /dev/full opens but
        // fails on writing, which moves the listing failure behind pass 2.
        std::function<void(const fs::path&)> obstacle;  // in the test's folder
        bool pass1Aborted;
        bool pass2Ran;
        // Not the same as pass2Ran: a failed listing write withholds the code, a failed image does
        // not.
        bool offered;
        OutputStep failed;
    } cases[] = {
        {"clean", good, true, true, {}, false, true, true, OutputStep::None},
        {"error in pass 2", pass2Error, true, true, {}, false, true, false, OutputStep::None},
        {"pass 1 aborts", pass1Abort, true, true, {}, true, false, false, OutputStep::None},
        {"listing cannot be created", good, true, false,
         [](const fs::path& dir) { fs::create_directory(dir / "prog.lst"); }, false, false, false, OutputStep::Listing},
        {"listing cannot be written", good, true, false,
         [](const fs::path& dir) { fs::create_symlink("/dev/full", dir / "prog.lst"); }, false, true, false,
         OutputStep::Listing},
        {"image cannot be created", good, true, true,
         [](const fs::path& dir) { fs::create_directory(dir / "prog.rom"); }, false, true, true,
         OutputStep::ImageFiles},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Obstacles from an earlier row, such as the directory prog.lst, would otherwise make
        // later rows fail.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        if (c.obstacle) c.obstacle(m_dir);
        OptionSet options;
        options.List_opt = c.listing;
        options.ROMRAM_opt = c.images;
        options.Altb = options.simuram = false;
        Assembler assembler;
        assembler.SourceFileName = DecodeFileName(QByteArray::fromStdString((m_dir / "prog.asm").string()));

        const AssembleOutcome outcome = AssembleSource(assembler, c.source, options);
        EXPECT_EQ(outcome.Pass1Aborted, c.pass1Aborted);
        EXPECT_EQ(outcome.Pass2Ran, c.pass2Ran);
        EXPECT_EQ(outcome.EmulatorOffered, c.offered);
        EXPECT_EQ(outcome.FailedStep, c.failed);
        EXPECT_EQ(outcome.FileError.isEmpty(), c.failed == OutputStep::None);
        EXPECT_EQ(outcome.StatusText.isEmpty(), !c.pass2Ran);
        // File failures are not recorded as assembly errors: the obstacle rows use the good source
        // and expect none.
        EXPECT_EQ(assembler.HasErrors(), c.source != good);
    }
}

}  // namespace
