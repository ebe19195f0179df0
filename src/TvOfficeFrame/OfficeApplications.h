// Which Office application a document class belongs to: activation, the
// post-activation pass, printing and the view commands differ by it.
#pragma once
#include <windows.h>

enum class OfficeApplication { Word, Excel, PowerPoint, Visio, Other };

OfficeApplication ApplicationOfClass(const CLSID& clsid);
