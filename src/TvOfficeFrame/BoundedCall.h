// Bounds a call to an Office server that may hang. COM waits for a server's
// reply without limit, and Wine does not end that wait when a message filter
// cancels the call; so the call is made from a worker thread of the
// multithreaded apartment while the UI thread waits for it, up to a limit,
// still serving the calls COM brings it. When the limit passes the worker is
// left behind, blocked in the hung server until the process ends, and the
// caller treats the server as gone: it makes no further call to it (not even
// Release, which would block as well).
#pragma once
#include <windows.h>
#include <objbase.h>

namespace office {

// What a call that outlived the limit gives.
constexpr HRESULT kServerTimeout = RPC_E_TIMEOUT;

// Calls call(proxy, context) on a worker, `proxy` being `object`'s `iid`
// interface marshalled to it; `context` must stay valid even after a timeout
// (pass plain values or owned references). UI thread.
HRESULT CallBounded(IUnknown* object, REFIID iid, HRESULT (*call)(IUnknown* proxy, void* context), void* context);

// The limit for calls from now on: long enough for an Office application to
// load a large document; tests shorten it.
void SetServerCallLimit(DWORD limitMs);
DWORD ServerCallLimit();

}  // namespace office
