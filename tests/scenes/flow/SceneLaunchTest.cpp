// The game scenes and the grid demo start from the command line, run headless and end cleanly.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/ProcessRunner.h"

namespace {

using testsupport::RunProcess;
using testsupport::TempFolder;

TEST(SceneLaunchTest, EachGameSceneRunsHeadlessWithoutErrors) {
    for (const char* scene : {"Arena", "OpenWorld", "GridDemo"}) {
        SCOPED_TRACE(scene);
        TempFolder data;
        auto r = RunProcess(BIKEGAME_EXE,
                            {"--headless", "--scene", scene, "--seconds", "5", "--data-dir", data.path.string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
        auto summary = nlohmann::json::parse(r.out);
        EXPECT_EQ(summary["scene"], scene);
        EXPECT_EQ(summary["frames"], 300);
    }
}

}  // namespace
