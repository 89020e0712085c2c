// A gamepad for machines without one, preloaded into the real program by the pad's end-to-end test: the
// open of /dev/input/js0 is answered with a pipe of its own for each opener, its ioctls with the common
// pad's axes, buttons and a name, and the joystick records that the test writes into the FIFO named by
// KESTROVA_TEST_PAD reach every opener, as the kernel hands each reader of a joystick its own copy. A
// record of type UnplugType unplugs the pad: from then on every read of it fails with ENODEV, as the
// kernel's reads of an unplugged joystick do. Test-only; it acts on nothing else.
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/joystick.h>
#include <mutex>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace
{

const char* const PadPath = "/dev/input/js0";
const unsigned char UnplugType = 0x40;
const unsigned char AxisCount = 8;
const unsigned char ButtonCount = 11;
const char* const Name = "Kestrova test pad";

std::mutex Lock;
// Each opener's read end, and the write end the records go into.
std::vector<std::pair<int, int>> Openers;
std::atomic<bool> Unplugged{false};
bool Forwarding = false;

template <typename T> T real(const char* name)
{
	return reinterpret_cast<T>(dlsym(RTLD_NEXT, name));
}

bool isPad(int fd)
{
	std::lock_guard<std::mutex> guard(Lock);
	for (const auto& opener : Openers)
		if (opener.first == fd)
			return true;
	return false;
}

void* forward(void* fifoPath)
{
	// Read and write, so that no writer closing it ends the stream.
	const int fifo = real<int (*)(const char*, int, ...)>("open")(static_cast<const char*>(fifoPath), O_RDWR);
	js_event event;
	while (fifo >= 0 && real<ssize_t (*)(int, void*, size_t)>("read")(fifo, &event, sizeof(event)) == sizeof(event))
	{
		std::lock_guard<std::mutex> guard(Lock);
		if (event.type == UnplugType)
		{
			Unplugged = true;
			continue;
		}
		for (const auto& opener : Openers)
			(void)!write(opener.second, &event, sizeof(event));
	}
	return nullptr;
}

} // namespace

extern "C" int open(const char* path, int flags, ...)
{
	mode_t mode = 0;
	if (flags & (O_CREAT | O_TMPFILE))
	{
		va_list args;
		va_start(args, flags);
		mode = va_arg(args, mode_t);
		va_end(args);
	}
	const char* fifo = std::getenv("KESTROVA_TEST_PAD");
	if (!fifo || std::strcmp(path, PadPath) != 0)
		return real<int (*)(const char*, int, ...)>("open")(path, flags, mode);

	int ends[2];
	if (pipe2(ends, flags & O_NONBLOCK) != 0)
		return -1;
	std::lock_guard<std::mutex> guard(Lock);
	Openers.push_back({ends[0], ends[1]});
	if (!Forwarding)
	{
		pthread_t thread;
		Forwarding = pthread_create(&thread, nullptr, forward, const_cast<char*>(fifo)) == 0;
	}
	return ends[0];
}

extern "C" int ioctl(int fd, unsigned long request, ...)
{
	va_list args;
	va_start(args, request);
	void* argument = va_arg(args, void*);
	va_end(args);
	if (!isPad(fd))
		return real<int (*)(int, unsigned long, void*)>("ioctl")(fd, request, argument);

	if (request == JSIOCGAXES)
		*static_cast<unsigned char*>(argument) = AxisCount;
	else if (request == JSIOCGBUTTONS)
		*static_cast<unsigned char*>(argument) = ButtonCount;
	else if (_IOC_TYPE(request) == 'j' && _IOC_NR(request) == _IOC_NR(JSIOCGNAME(0)))
		std::strncpy(static_cast<char*>(argument), Name, _IOC_SIZE(request));
	else if (request == JSIOCGVERSION)
		*static_cast<int*>(argument) = JS_VERSION;
	else
	{
		errno = EINVAL;
		return -1;
	}
	return 0;
}

extern "C" ssize_t read(int fd, void* buffer, size_t size)
{
	if (Unplugged && isPad(fd))
	{
		errno = ENODEV;
		return -1;
	}
	return real<ssize_t (*)(int, void*, size_t)>("read")(fd, buffer, size);
}
