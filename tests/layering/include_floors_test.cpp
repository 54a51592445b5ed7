#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The libraries of src/ stand on floors, and a file may include only from its
// own floor or the ones below: that is what keeps each library buildable and
// testable without the ones above it. The screens' shared look (ui/kit) sits
// below the parts several screens show (ui/shared), and both below the
// screens themselves.
namespace {

struct Floor {
    const char* folder;  // below src/, without a trailing slash
    int level;
};

// Longer folders first: the first that holds a path decides its floor.
constexpr Floor floors[] = {
    {"platform", 0}, {"captions", 1}, {"service", 2}, {"media", 3}, {"transcribe", 4},
    {"editor", 5},   {"ui/kit", 6},   {"ui/shared", 7}, {"ui", 8},
};

// The floor of a path below src/ ("captions/cue.h"), none for a folder that
// stands on no floor.
std::optional<Floor> floorOf(const std::string& path)
{
    for (const Floor& floor : floors) {
        const std::string folder = std::string(floor.folder) + '/';
        if (path.compare(0, folder.size(), folder) == 0)
            return floor;
    }
    return std::nullopt;
}

struct Breach {
    std::string file;
    int line = 0;
    std::string include;
    std::string why;

    std::string text() const { return file + ":" + std::to_string(line) + ": " + include + ": " + why; }
};

// The includes of `text`, the file at `path` below src/, that break the floors.
// An include without a folder is the file's own folder's.
std::vector<Breach> breachesIn(const std::string& path, const std::string& text)
{
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Breach> breaches;
    const std::optional<Floor> own = floorOf(path);
    if (!own)
        return {{path, 0, {}, "the file's folder stands on no floor"}};
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, includeLine))
            continue;
        const std::string include = match[1];
        if (include.find('/') == std::string::npos)
            continue;
        const std::optional<Floor> target = floorOf(include);
        if (!target)
            breaches.push_back({path, number, include, "from a folder that stands on no floor"});
        else if (target->level > own->level)
            breaches.push_back({path, number, include,
                                std::string("from ") + target->folder + ", above " + own->folder});
    }
    return breaches;
}

std::vector<std::string> texts(const std::vector<Breach>& breaches)
{
    std::vector<std::string> all;
    for (const Breach& breach : breaches)
        all.push_back(breach.text());
    return all;
}

TEST(IncludeFloors, FlagsEveryIncludeFromAHigherFloor)
{
    struct Case {
        const char* path;
        const char* text;
        std::vector<std::string> breaches;
    };
    const Case cases[] = {
        {"captions/cues.cpp", "#include \"captions/cue.h\"\n#include \"platform/json.h\"\n", {}},
        {"ui/editor/box.cpp", "#include \"ui/kit/theme.h\"\n#include \"editor/editor_model.h\"\n", {}},
        {"ui/main/app.cpp", "#include \"ui/editor/editor_view.h\"\n#include \"ui/account/account_gate.h\"\n", {}},
        {"media/frames.cpp", "#include <QImage>\n// #include \"ui/kit/theme.h\" in a comment\n", {}},
        {"editor/model.cpp", "#include \"model.h\"\n", {}},
        {"platform/folders.cpp",
         "#include \"platform/folders.h\"\n\n#include \"captions/captions.h\"\n",
         {"platform/folders.cpp:3: captions/captions.h: from captions, above platform"}},
        {"media/export.cpp", "  #  include \"transcribe/app_model.h\"\n",
         {"media/export.cpp:1: transcribe/app_model.h: from transcribe, above media"}},
        {"service/account.cpp", "#include \"editor/editor_model.h\"\n#include \"ui/kit/theme.h\"\n",
         {"service/account.cpp:1: editor/editor_model.h: from editor, above service",
          "service/account.cpp:2: ui/kit/theme.h: from ui/kit, above service"}},
        {"ui/kit/card.cpp", "#include \"ui/kit/theme.h\"\n#include \"ui/editor/caption_box.h\"\n",
         {"ui/kit/card.cpp:2: ui/editor/caption_box.h: from ui, above ui/kit"}},
        {"ui/shared/menu.cpp", "#include \"ui/kit/theme.h\"\n#include \"ui/shared/menu.h\"\n", {}},
        {"ui/shared/menu.cpp", "#include \"ui/transcribe/transcribe_view.h\"\n",
         {"ui/shared/menu.cpp:1: ui/transcribe/transcribe_view.h: from ui, above ui/shared"}},
        {"ui/kit/card.cpp", "#include \"ui/shared/menu.h\"\n",
         {"ui/kit/card.cpp:1: ui/shared/menu.h: from ui/shared, above ui/kit"}},
        {"editor/model.cpp", "#include \"widgets/button.h\"\n",
         {"editor/model.cpp:1: widgets/button.h: from a folder that stands on no floor"}},
        {"tools/helper.cpp", "#include \"platform/json.h\"\n",
         {"tools/helper.cpp:0: : the file's folder stands on no floor"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(breachesIn(c.path, c.text)), c.breaches) << c.path << "\n" << c.text;
}

TEST(IncludeFloors, HoldInTheSourceTree)
{
    const std::filesystem::path root(KELVO_SOURCE_TREE);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string path = entry.path().lexically_relative(root).generic_string();
        for (const Breach& breach : breachesIn(path, text.str()))
            ADD_FAILURE() << "src/" << breach.text();
    }
    EXPECT_GT(files, 0) << "no sources under " << root;
}

}  // namespace
