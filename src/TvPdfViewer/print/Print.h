// The viewer's print command and its print job. A job prints on a thread of
// its own through a copy of the document's engine and its own printer DC, so
// the viewer keeps working meanwhile. The print thread talks to the UI only
// through queued work items (progress, end of job) and reads
// win->printCanceled; it never waits for the UI thread. The UI thread waits
// for the print thread only in AbortPrint, after asking it to stop (it stops
// after the page it is drawing).
#pragma once
#include <windows.h>
#include <commdlg.h>

class WindowInfo;

// The system's print dialog; tests put a stand-in here to see what it is
// handed (the extra 高级 page) and to answer it.
using PrintDialogFunction = HRESULT(WINAPI*)(PRINTDLGEXW*);
extern PrintDialogFunction gPrintDialog;

// UI thread: shows the print dialog for the open document and starts the job.
void PrintCommand(WindowInfo* win);
// UI thread: stops a running job and waits until its thread has ended.
void AbortPrint(WindowInfo* win);
// UI thread: the viewer is going away or the program ends: a running job is
// stopped and waited for.
void WaitForPrintThread(WindowInfo* win);
