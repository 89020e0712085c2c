#include "CLoadingHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace
{
long minorFaults()
{
	rusage usage{};
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_minflt;
}

// Page faults taken while a block of the size is allocated and written over, then freed.
long faultsOfBlock(std::size_t bytes)
{
	const long before = minorFaults();
	void* block = std::malloc(bytes);
	std::memset(block, 1, bytes);
	// Keeps the compiler from leaving out a block that nothing reads.
	asm volatile("" : : "r"(block) : "memory");
	std::free(block);
	return minorFaults() - before;
}
}

// The start's pictures come and go in blocks of megabytes. With the allocator's defaults each such block
// is mapped afresh and faulted in four kilobytes at a time: 256 faults a megabyte, the first time and,
// once the threshold has moved, again for every block the heap has to grow for.
TEST(LoadingHeap, PicturesFindTheirMemoryFaultedIn)
{
#if defined(__SANITIZE_ADDRESS__)
	GTEST_SKIP() << "the sanitizer's allocator is not the heap that is prepared";
#endif
	CLoadingHeap heap;
	ASSERT_GE(heap.size(), std::size_t(128) << 20);
	if (!heap.wait())
		GTEST_SKIP() << "this kernel does not fault memory in ahead";
	const std::size_t megabytes[] = {1, 4, 6, 16, 4};
	for (std::size_t size : megabytes)
		EXPECT_LE(faultsOfBlock(size << 20), 4) << size << " MB";
}
