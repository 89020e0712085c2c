#include "CLoadingHeap.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
// Above the heap's peak while the city loads, 128 MB (pictures, their copies, the driver's textures, the
// meshes).
constexpr std::size_t Reserve = std::size_t(144) << 20;
// The largest threshold the allocator accepts; every picture lies well below it.
constexpr int MapThreshold = 32 << 20;
constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;
// Larger than what the heap has free before the reserve, and below the threshold.
constexpr std::size_t GrowingBlock = MapThreshold - HugePage;
// mallopt(3)'s default, for growth beyond the reserve.
constexpr int DefaultTopPad = 128 << 10;

std::uintptr_t roundUp(std::uintptr_t address, std::uintptr_t to)
{
	return (address + to - 1) & ~(to - 1);
}

// Grows the heap by the reserve and returns the range of whole pages from the block that made it grow to
// the heap's end; empty when the heap could not grow in place.
void growHeap(std::uintptr_t& begin, std::uintptr_t& end)
{
	// Blocks below the threshold come from the heap, and freed memory at its top stays there.
	mallopt(M_MMAP_THRESHOLD, MapThreshold);
	mallopt(M_TRIM_THRESHOLD, INT32_MAX);
	// The block makes the heap grow, by the whole reserve at once.
	mallopt(M_TOP_PAD, static_cast<int>(Reserve - GrowingBlock));
	void* first = std::malloc(GrowingBlock);
	mallopt(M_TOP_PAD, DefaultTopPad);
	begin = end = 0;
	if (!first)
		return;
	const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
	const std::uintptr_t from = roundUp(reinterpret_cast<std::uintptr_t>(first), page);
	const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(sbrk(0));
	std::free(first);
	// A heap that could not grow in place gave a mapping elsewhere, which is not the range to prepare.
	if (from < to && to - from <= Reserve + HugePage)
	{
		begin = from;
		end = to;
	}
}
}

CLoadingHeap::CLoadingHeap() : Size(0), FaultedIn(std::make_shared<bool>(false))
{
	std::uintptr_t begin, end;
	growHeap(begin, end);
	if (begin == end)
		return;
	Size = end - begin;
	// Where the kernel gives no huge pages, or does not fault in ahead, the reserve is still a heap that is
	// not given back.
	const std::uintptr_t hugeBegin = roundUp(begin, HugePage), hugeEnd = end & ~(HugePage - 1);
	if (hugeBegin < hugeEnd)
		madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
	// Faults the pages in without writing them, so the heap's blocks there stay as they are while the main
	// thread allocates from it.
	Filler = std::thread([faultedIn = FaultedIn, range = reinterpret_cast<void*>(begin), size = Size] {
		*faultedIn = madvise(range, size, MADV_POPULATE_WRITE) == 0;
	});
}

CLoadingHeap::~CLoadingHeap()
{
	if (Filler.joinable())
		Filler.detach();
}

bool CLoadingHeap::wait()
{
	if (Filler.joinable())
		Filler.join();
	return *FaultedIn;
}
