#pragma once

#include <chrono>
#include <csignal>
#include <thread>

#include <pthread.h>
#include <semaphore.h>

//! Ctrl+C, a kill and the end of the session (SIGINT, SIGTERM, SIGHUP) end the menu or the demo the way its
//! close box does, so that the engine gives the display its video mode back; only then does the process end
//! by the signal, for the shell to see. A watchdog sees to the end when the main thread does not get
//! there in time, held up in a loader or a long build of the scene: it restores the mode itself and ends
//! the process by the signal.
class CStopSignals
{
public:
	//! How long after a signal the main thread may take to end the process before the watchdog does.
	static constexpr std::chrono::milliseconds Grace{200};

	//! Catches the three signals from now on, except those the caller had the process ignore (nohup, or a
	//! shell starting it in the background): that wish is kept. `restore`, when given, is what the
	//! watchdog calls before it ends the process; it runs on the watchdog's thread.
	static void install(void (*restore)() = nullptr)
	{
		Restore = restore;
		if (!Watching)
		{
			Watching = true;
			sem_init(&Woken, 0, 0);
			// The signals go to the main thread's handler, not the watchdog's, whose mask they are blocked in.
			sigset_t signals, previous;
			sigemptyset(&signals);
			for (int signal : Signals)
				sigaddset(&signals, signal);
			pthread_sigmask(SIG_BLOCK, &signals, &previous);
			std::thread(&watch).detach();
			pthread_sigmask(SIG_SETMASK, &previous, 0);
		}

		struct sigaction action = {};
		action.sa_handler = &onSignal;
		sigemptyset(&action.sa_mask);
		for (int signal : Signals)
		{
			struct sigaction inherited = {};
			if (sigaction(signal, 0, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
				sigaction(signal, &action, 0);
		}
	}

	//! Tells the menu's and the demo's loops to end.
	static bool received() { return Received != 0; }

	//! Ends the process by the signal received, with the signal's default action; returns when none came.
	static void endByReceived()
	{
		const int signal = Received;
		if (!signal)
			return;
		std::signal(signal, SIG_DFL);
		// The watchdog's thread blocks the signals; raised there, it must let them through.
		sigset_t raised;
		sigemptyset(&raised);
		sigaddset(&raised, signal);
		pthread_sigmask(SIG_UNBLOCK, &raised, 0);
		std::raise(signal);
	}

private:
	static constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

	// Only a flag and a wake-up: nothing else is safe inside a signal handler.
	static void onSignal(int signal)
	{
		Received = signal;
		sem_post(&Woken);
	}

	static void watch()
	{
		while (sem_wait(&Woken) != 0)
			;
		std::this_thread::sleep_for(Grace);
		if (Restore)
			Restore();
		endByReceived();
	}

	static inline volatile std::sig_atomic_t Received = 0;
	static inline sem_t Woken;
	static inline void (*Restore)() = nullptr;
	static inline bool Watching = false;
};
