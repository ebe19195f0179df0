/*
 * Opens printers through the spooler and builds or reads the movable global blocks used by the
 * print dialogs. Printer holds the spooler handle and fetches its information anew for each query;
 * the strings and device mode in it lie in that temporary buffer, so they are copied or used
 * before it goes. DevModeBlock owns its memory and keeps it locked. Duplicate and CreateDevNames
 * give away unlocked blocks, while LockedDevMode and DeviceNameOf only lock a block for reading
 * and never free it.
 */
#include "winkit/Printer.h"

#include <winspool.h>

#include <cwchar>
#include <vector>

#include "base/GlobalCopy.h"

namespace winkit {

namespace {

constexpr DWORD PROFILE_VALUE_CAPACITY = 512;

// The printer's information at `level`, or an empty buffer when it cannot be read.
std::vector<BYTE> PrinterInfo(HANDLE printer, DWORD level) {
    std::vector<BYTE> info;
    if (!printer)
        return info;
    DWORD needed = 0;
    // The first call has no buffer and is expected to fail, reporting the size it needs. A size
    // still at zero means there is nothing to read.
    GetPrinterW(printer, level, nullptr, 0, &needed);
    if (needed == 0)
        return info;
    info.resize(needed);
    if (!GetPrinterW(printer, level, info.data(), needed, &needed))
        info.clear();
    return info;
}

size_t DevModeSize(const DEVMODEW* devMode) {
    // dmSize leaves out the driver's private data that follows the structure. With 220 and 1000
    // bytes the copy takes 1220; copying the structure alone would lose the driver's settings.
    return static_cast<size_t>(devMode->dmSize) + devMode->dmDriverExtra;
}

const wchar_t* OrEmpty(const wchar_t* text) { return text ? text : L""; }

}  // namespace

std::wstring DefaultPrinterName() {
    wchar_t device[PROFILE_VALUE_CAPACITY] = {};
    GetProfileStringW(L"windows", L"device", L",,,", device, PROFILE_VALUE_CAPACITY);
    std::wstring value(device);
    // The fallback of bare commas has its first comma at position 0, which gives an empty name.
    return value.substr(0, value.find(L','));
}

bool DevModeBlock::CopyFrom(const DEVMODEW* devMode) {
    if (!devMode || devMode->dmSize == 0)
        return false;
    HGLOBAL block = base::GlobalCopy(devMode, DevModeSize(devMode));
    auto* copy = block ? static_cast<DEVMODEW*>(GlobalLock(block)) : nullptr;
    if (!copy) {
        if (block)
            GlobalFree(block);
        return false;
    }
    // The old block is released only after the copy succeeded. That keeps it on failure, and lets
    // devMode point into this very block.
    Reset();
    block_ = block;
    devMode_ = copy;
    return true;
}

HGLOBAL DevModeBlock::Duplicate() const {
    if (!devMode_)
        return nullptr;
    return base::GlobalCopy(devMode_, DevModeSize(devMode_));
}

void DevModeBlock::Reset() {
    if (block_) {
        GlobalUnlock(block_);
        GlobalFree(block_);
    }
    block_ = nullptr;
    devMode_ = nullptr;
}

LockedDevMode::LockedDevMode(HGLOBAL block)
    : block_(block), devMode_(block ? static_cast<const DEVMODEW*>(GlobalLock(block)) : nullptr) {}

LockedDevMode::~LockedDevMode() {
    if (devMode_)
        GlobalUnlock(block_);
}

std::wstring DeviceNameOf(HGLOBAL devNames) {
    auto* names = devNames ? static_cast<const DEVNAMES*>(GlobalLock(devNames)) : nullptr;
    if (!names)
        return std::wstring();
    // The offset counts characters from the start of the block, hence the cast before the
    // addition. The string is copied before the block is unlocked.
    std::wstring device(reinterpret_cast<const wchar_t*>(names) + names->wDeviceOffset);
    GlobalUnlock(devNames);
    return device;
}

bool Printer::Open(const std::wstring& name, const DEVMODEW* defaults) {
    // The old printer is closed even when the new one then fails to open, so after false no
    // printer is open.
    Close();
    if (name.empty())
        return false;
    PRINTER_DEFAULTSW access = {nullptr, const_cast<DEVMODEW*>(defaults), PRINTER_ACCESS_USE};
    HANDLE handle = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &handle, &access))
        return false;
    handle_ = handle;
    return true;
}

void Printer::Close() {
    if (handle_)
        ClosePrinter(handle_);
    handle_ = nullptr;
}

std::wstring Printer::DeviceName() const {
    std::vector<BYTE> info = PrinterInfo(handle_, 5);
    if (!info.empty())
        return OrEmpty(reinterpret_cast<const PRINTER_INFO_5W*>(info.data())->pPrinterName);
    info = PrinterInfo(handle_, 2);
    if (!info.empty())
        return OrEmpty(reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pPrinterName);
    return std::wstring();
}

bool Printer::CopyDefaultDevMode(DevModeBlock& into) const {
    std::vector<BYTE> info = PrinterInfo(handle_, 2);
    return !info.empty() &&
           into.CopyFrom(reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode);
}

HDC Printer::CreatePrinterDC(const DEVMODEW* devMode) const {
    std::wstring device = DeviceName();
    if (device.empty())
        return nullptr;
    // A null devMode makes the DC use the driver's default settings.
    return CreateDCW(nullptr, device.c_str(), nullptr, devMode);
}

HGLOBAL Printer::CreateDevNames() const {
    std::vector<BYTE> info = PrinterInfo(handle_, 2);
    if (info.empty())
        return nullptr;
    auto* printer = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
    const wchar_t* parts[] = {OrEmpty(printer->pDriverName), OrEmpty(printer->pPrinterName),
                              OrEmpty(printer->pPortName)};
    // The header, then the three zero-terminated names; offsets count characters.
    size_t characters = sizeof(DEVNAMES) / sizeof(wchar_t);
    // The header is four WORDs, or 4 characters, so the driver name starts at 4. If it has 3
    // letters, its terminator makes the device name start at 8.
    WORD offsets[3];
    for (int i = 0; i < 3; ++i) {
        offsets[i] = static_cast<WORD>(characters);
        characters += wcslen(parts[i]) + 1;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, characters * sizeof(wchar_t));
    auto* names = block ? static_cast<DEVNAMES*>(GlobalLock(block)) : nullptr;
    if (!names) {
        if (block)
            GlobalFree(block);
        return nullptr;
    }
    names->wDriverOffset = offsets[0];
    names->wDeviceOffset = offsets[1];
    names->wOutputOffset = offsets[2];
    names->wDefault = 0;
    for (int i = 0; i < 3; ++i)
        wcscpy(reinterpret_cast<wchar_t*>(names) + offsets[i], parts[i]);
    // The block is handed over unlocked; the receiver locks it for itself.
    GlobalUnlock(block);
    return block;
}

}  // namespace winkit
