#pragma once

// A hidden GLFW window with a current OpenGL ES 3 context (EGL), for the visual checks that draw offscreen
// under xvfb-run. No vsync: the checks read frames back, they never show them.

#include <GLFW/glfw3.h>

namespace gr::visual {

struct HiddenGlWindow {
    GLFWwindow* window = nullptr;

    bool Open(int width, int height, const char* title) {
        if (!glfwInit()) return false;
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        window = glfwCreateWindow(width, height, title, nullptr, nullptr);
        if (!window) return false;
        glfwMakeContextCurrent(window);
        glfwSwapInterval(0);
        return true;
    }
    ~HiddenGlWindow() {
        if (window) glfwDestroyWindow(window);
        glfwTerminate();
    }
};

}  // namespace gr::visual
