#pragma once
// The template manager gform4 ("模板管理"): the user templates 0..9 (List11) and the patterns
// stored with the condition sets 201..240 (List12); store, delete and show. The Qt dialog binds
// its controls to this model.
#include <array>
#include <string>
#include <vector>

namespace wex {

class ChartHost;
struct Workspace;

inline constexpr int kUserTemplateCount = 10;  // templates 0..9
inline constexpr int kConditionSetCount = 40;  // condition sets 1..40, templates 201..240

class TemplateManagerModel {
  public:
    // The two lists; Command19/20/21 exist once per list (control arrays).
    enum List { kUserList = 0, kSetList = 1 };

    // Opening: both lists filled, the first row of each selected and clicked.
    explicit TemplateManagerModel(Workspace& ws);

    // Template number of a row: the row itself in List11, 201 + the row in List12.
    static int TemplateNumber(int list, int row);

    const std::vector<std::string>& Entries(int list) const { return entries_[Index(list)]; }
    int SelectedRow(int list) const { return selected_[Index(list)]; }
    // The row's template can be used (both files there, record readable).
    bool Exists(int list, int row) const {
        const auto& e = exists_[Index(list)];
        return row >= 0 && static_cast<size_t>(row) < e.size() && e[static_cast<size_t>(row)];
    }

    // A row clicked: the buttons of its list follow the row.
    void ClickRow(int list, int row);
    bool StoreEnabled(int list) const { return store_[Index(list)]; }    // Command19(list)
    bool DeleteEnabled(int list) const { return delete_[Index(list)]; }  // Command20(list)
    bool ShowEnabled(int list) const { return show_[Index(list)]; }      // Command21(list)

    // "存入模板": the marked bars as the selected user template (asks before overwriting).
    void Store();
    // "删除该模板": asks, then removes the selected user template's files.
    void Delete();
    // "显示该模板" (only when enabled) and a double click on a row (always): the main window
    // shows the template and the dialog closes. False when nothing happened.
    bool Show(int list, ChartHost& chart);
    bool ShowRow(int list, int row, ChartHost& chart);
    bool closed() const { return closed_; }

  private:
    static size_t Index(int list) { return list == kSetList ? 1 : 0; }
    void Refill();

    Workspace& ws_;
    std::array<std::vector<std::string>, 2> entries_;
    std::array<std::vector<bool>, 2> exists_;
    std::array<int, 2> selected_{-1, -1};
    std::array<bool, 2> store_{}, delete_{}, show_{};
    bool closed_ = false;
};

}  // namespace wex
