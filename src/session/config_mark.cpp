#include "session/config_mark.h"

#include <vector>

#include "core/encoding.h"
#include "core/numeric.h"
#include "core/text_file.h"
#include "session/workspace.h"

namespace wex {

namespace {

// The file may hold values on separate lines or several on one line separated by commas;
// a quoted value keeps its commas.
std::vector<std::string> SplitValues(const std::vector<std::string>& lines) {
    std::vector<std::string> values;
    for (const auto& line : lines) {
        std::string current;
        bool quoted = false;
        for (const char c : line) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                values.push_back(Trim(current));
                current.clear();
            } else {
                current.push_back(c);
            }
        }
        values.push_back(Trim(current));
    }
    return values;
}

std::string ProgramDirWithoutSlash(const Workspace& ws) {
    std::string dir = ws.paths.programDir;
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}

void SetCurrentDataDir(Workspace& ws) {
    ws.sources.foreignDirs[0] = ProgramDirWithoutSlash(ws);
    if (!IsDataFormat(ws.view.dataFormat)) ws.view.dataFormat = 0;
    ws.sources.currentDataDir = ws.sources.foreignDirs[static_cast<size_t>(ws.view.dataFormat)];
}

}  // namespace

bool IsDataFormat(int code) {
    return code >= 0 && code < kDataFormatCount;
}

std::string_view DataFormatPrefix(int code) {
    return IsDataFormat(code) ? kDataFormats[static_cast<size_t>(code)].prefix : "";
}

std::string_view DataFormatDefaultDir(int code) {
    return IsDataFormat(code) ? kDataFormats[static_cast<size_t>(code)].defaultDir : "";
}

std::string MarketDefinitionFileName(int code) {
    return std::string(DataFormatPrefix(code)) + "WEX.INI";
}

void ReadMarkFile(Workspace& ws) {
    ws.view.ownCodeFile = false;
    ws.view.dataFormat = 0;
    for (int code = 1; code < kDataFormatCount; ++code)
        ws.sources.foreignDirs[static_cast<size_t>(code)] = DataFormatDefaultDir(code);

    if (const auto lines = ReadTextLines(ws.paths.programDir + std::string(kMarkFile))) {
        // A short file keeps the defaults of the values it lacks; a file written before the
        // last format was added ends after ten directories.
        auto values = SplitValues(*lines);
        while (!values.empty() && values.back().empty()) values.pop_back();
        if (!values.empty() && values.back() == "NNNN") values.pop_back();
        if (values.size() > 0) ws.view.ownCodeFile = ValInt(values[0]) != 0;
        if (values.size() > 1) ws.view.dataFormat = ValInt(values[1]);
        for (size_t code = 1; code < kDataFormatCount && code + 1 < values.size(); ++code)
            ws.sources.foreignDirs[code] = values[code + 1];
    }
    SetCurrentDataDir(ws);
}

bool WriteMarkFile(Workspace& ws) {
    SetCurrentDataDir(ws);
    std::vector<std::string> lines;
    lines.push_back(SignedNumberText(ws.view.ownCodeFile ? 1 : 0));
    lines.push_back(SignedNumberText(ws.view.dataFormat));
    for (size_t code = 1; code < kDataFormatCount; ++code) {
        const std::string& dir = ws.sources.foreignDirs[code];
        // Quote a directory with a comma so that it reads back as one value.
        lines.push_back(dir.find(',') != std::string::npos ? "\"" + dir + "\"" : dir);
    }
    lines.push_back("NNNN");
    return WriteTextLines(ws.paths.programDir + std::string(kMarkFile), lines);
}

}  // namespace wex
