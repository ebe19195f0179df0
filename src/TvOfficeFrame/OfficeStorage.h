// Storages over a document's bytes, in memory only: the bytes never reach a
// file. A compound file is opened as it is; an Office Open XML package (a ZIP
// file) is carried as the "Package" stream of a new compound file whose class
// is the application's package class, the form in which such documents are
// embedded as OLE objects.
#pragma once
#include <windows.h>
#include <objidl.h>

namespace office {

// A storage opened on a copy of `data` (a compound file). The lock bytes own
// the copy and go with the storage.
HRESULT OpenStorageOnBytes(const void* data, size_t size, IStorage** storage);

// A new in-memory compound file of class `clsid` holding `data` as its
// "Package" stream.
HRESULT WrapPackageInStorage(const void* data, size_t size, const CLSID& clsid, IStorage** storage);

}  // namespace office
