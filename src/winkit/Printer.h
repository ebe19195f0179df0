// A printer opened through the spooler, and the memory blocks the common
// print dialogs exchange with their caller: a device mode in movable memory
// and a device-names block.
#pragma once
#include <windows.h>

#include <string>

namespace winkit {

// The default printer's name from the user's profile settings (section
// "windows", value "device", read as "name,driver,port"); empty when none.
std::wstring DefaultPrinterName();

// A device mode (with the driver's extra bytes) in a movable global block
// that stays locked while it is held.
class DevModeBlock {
public:
    DevModeBlock() = default;
    ~DevModeBlock() { Reset(); }
    DevModeBlock(const DevModeBlock&) = delete;
    DevModeBlock& operator=(const DevModeBlock&) = delete;

    // Replaces the block by a copy of `devMode`; false (block unchanged) when
    // there is nothing to copy or no memory.
    bool CopyFrom(const DEVMODEW* devMode);
    // A new movable, unlocked copy for a dialog (the caller frees it); null when empty.
    HGLOBAL Duplicate() const;
    void Reset();

    DEVMODEW* Get() const { return devMode_; }
    bool IsEmpty() const { return devMode_ == nullptr; }

private:
    HGLOBAL block_ = nullptr;
    DEVMODEW* devMode_ = nullptr;
};

// The device mode inside a dialog's movable block, locked for as long as the object lives.
class LockedDevMode {
public:
    explicit LockedDevMode(HGLOBAL block);
    ~LockedDevMode();
    LockedDevMode(const LockedDevMode&) = delete;
    LockedDevMode& operator=(const LockedDevMode&) = delete;
    const DEVMODEW* Get() const { return devMode_; }

private:
    HGLOBAL block_;
    const DEVMODEW* devMode_;
};

// The device named in a dialog's device-names block; empty when there is none.
std::wstring DeviceNameOf(HGLOBAL devNames);

class Printer {
public:
    Printer() = default;
    ~Printer() { Close(); }
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Closes the current printer and opens `name` for use, with `defaults` as
    // the device mode of the connection when given. False when it cannot be opened.
    bool Open(const std::wstring& name, const DEVMODEW* defaults = nullptr);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    HANDLE Handle() const { return handle_; }

    // The device name from the printer's level-5 information, or from its
    // level-2 information when that cannot be read; empty without a printer.
    std::wstring DeviceName() const;
    // Copies the driver's default device mode (level-2 information) into `into`.
    bool CopyDefaultDevMode(DevModeBlock& into) const;
    // A device context for this printer with `devMode`; null without a printer or name.
    HDC CreatePrinterDC(const DEVMODEW* devMode) const;
    // A movable device-names block naming this printer's driver, device and
    // port, for a dialog (the caller frees it); null without a printer.
    HGLOBAL CreateDevNames() const;

private:
    HANDLE handle_ = nullptr;
};

}  // namespace winkit
