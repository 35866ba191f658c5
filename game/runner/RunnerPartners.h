#pragma once
#include <cstdint>
// What the runner asks of the parts around it. Each is looked up where the scene keeps it and
// skipped when absent (a test track has none of them).

// The runner's power-ups, which take over parts of its movement while they last.
class IRunnerPowerUps {
public:
    virtual ~IRunnerPowerUps() = default;
    virtual void RemoveJumperItem(bool withClip) = 0;
    virtual void RemoveRocketItem(bool withClip) = 0;
    virtual void RemoveCableItem(bool withClip) = 0;
    virtual void RemoveHoverboardPanels() = 0;    // closing them ends the hoverboard ride
    virtual bool FlightPanelOpen() const = 0;     // a jetpack or hoverbike timer is running
    virtual void PlaySparksSkis(bool left) = 0;
    virtual void ShowHiddenBoard() = 0;           // the board model hidden for a summon or a flight
};

// A power-up's timer panel on the run's overlay: what it times, and its end.
enum class TypeItems : std::int32_t;
class ITimerPanel {
public:
    virtual ~ITimerPanel() = default;
    virtual TypeItems codeItem() const = 0;
    // Closes the panel (with its closing effect or at once); closing ends its power-up.
    virtual void RemovePanel(bool withEffect) = 0;
};

// A dialog that shows itself with an opening animation and starts its own logic (settings,
// pause, the language list, the notices; the revive offer the runner opens).
class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual void StartShowMessage() = 0;
};

// The main page's record button.
class IRecordButton {
public:
    virtual ~IRecordButton() = default;
    virtual void ButtonStopRecord() = 0;
};

// The pursuer's visibility and near point.
class IPursuerView {
public:
    virtual ~IPursuerView() = default;
    virtual void ShowMesh() = 0;
    virtual void HideMesh() = 0;
    virtual void SetNearFarPoint(bool newPointX) = 0;
};
