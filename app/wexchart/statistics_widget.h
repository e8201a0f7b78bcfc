#pragma once
// The picture of the verification chart tab: one histogram drawn through the chart canvas in
// the colours of the chart.
#include <QWidget>
#include <string>

#include "chart/statistics_picture.h"

namespace wex {

class StatisticsWidget : public QWidget {
    Q_OBJECT
  public:
    StatisticsWidget(const StatisticsColors& colors, std::string axisTitle, QWidget* parent);

    // Redraws when the bins or the kind changed.
    void SetBins(const StatisticsBins& bins, bool cumulative);
    const StatisticsBins& bins() const { return bins_; }
    bool cumulative() const { return cumulative_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    StatisticsColors colors_;
    std::string axisTitle_;
    StatisticsBins bins_{};
    bool cumulative_ = false;
};

}  // namespace wex
