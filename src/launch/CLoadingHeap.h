#pragma once

#include <cstddef>
#include <memory>
#include <thread>

//! The memory that the demo's start fills, made ready while the menu waits. The start passes some hundred
//! megabytes of pictures, their copies and the driver's textures through the heap, most of it in blocks of
//! megabytes. By default each such block is a mapping of its own, given back when freed, and every page of
//! it is faulted in when first written, four kilobytes at a time. This grows the heap by a reserve that is
//! kept when freed, asks the kernel to back it with huge pages where it offers them, and faults it in on a
//! thread of its own. Process-wide: one, made before the menu, living until the end.
class CLoadingHeap
{
public:
	CLoadingHeap();
	//! Does not wait for the thread: quitting from the menu, or failing without a display, ends the program
	//! at once, and a thread still faulting in ends with the process.
	~CLoadingHeap();

	CLoadingHeap(const CLoadingHeap&) = delete;
	CLoadingHeap& operator=(const CLoadingHeap&) = delete;

	//! The bytes reserved; 0 when the heap could not grow in place (under a sanitizer's allocator, say).
	std::size_t size() const { return Size; }

	//! Returns once the thread is done: true when the reserve is faulted in, false when there is none or the
	//! kernel does not fault in ahead (before Linux 5.14).
	bool wait();

private:
	std::size_t Size;
	std::thread Filler;
	//! Written by the thread, read after joining it; the thread holds it too, as it may outlive the heap.
	std::shared_ptr<bool> FaultedIn;
};
