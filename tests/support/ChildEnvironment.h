#pragma once
// What every copy of the program a test starts finds in its environment, besides the test's own.

#include <string>
#include <vector>

inline std::vector<std::string> childEnvironment() {
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer a windowed copy draws with SDL's software renderer from the start. The
    // OpenGL driver the window otherwise tries first (and drops when it rasterises on the processor,
    // as under Xvfb) leaves thread-local storage behind that the leak checker misreads at exit and
    // crashes on ("Tracer caught signal 11"), whatever the game did. The tests of the normal build
    // still go through that first try.
    env.push_back("SDL_RENDER_DRIVER=software");
#endif
    return env;
}

// The same, as the start of a shell command ("A=1 B=2 ").
inline std::string childEnvironmentPrefix() {
    std::string prefix;
    for (const auto& e : childEnvironment())
        prefix += e + " ";
    return prefix;
}
