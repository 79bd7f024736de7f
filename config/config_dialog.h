// The display configuration dialog: shows KTZ.cfg, lets the user change it, and writes it on OK.
#pragma once

#include <QDialog>
#include <QIcon>
#include <memory>

#include "common/display_settings.h"

class QButtonGroup;
namespace Ui {
class ConfigDialog;
}

namespace lanivox {

enum class ExchangeDirection { toControls, fromControls };

class ConfigDialog : public QDialog {
  Q_OBJECT

 public:
  // Reads KTZ.cfg (over the tool's defaults) and shows it; nothing is written before OK.
  explicit ConfigDialog(QWidget* parent = nullptr);
  ~ConfigDialog() override;

  // The fields as last exchanged with the controls.
  const DisplaySettings& settings() const { return fields; }
  // Replaces the fields and shows them, as a preset button does.
  void setSettings(const DisplaySettings& settings);

  // Copies the fields to the controls, or the controls to the fields. Towards the controls a
  // position outside its group leaves the whole group unchecked; from the controls an unchecked
  // group gives -1.
  void exchangeData(ExchangeDirection direction);

  // Takes the controls' values and writes KTZ.cfg; closes even when the file cannot be written.
  void accept() override;

 private:
  void initialise();

  std::unique_ptr<Ui::ConfigDialog> ui;
  // One per radio group; a button's id is its position, the index stored in the file.
  QButtonGroup* resolutionGroup;
  QButtonGroup* bitDepthGroup;
  QButtonGroup* refreshRateGroup;
  DisplaySettings fields;  // sound off, nothing chosen, until initialise() runs
  QIcon appIcon;
};

}  // namespace lanivox
