#ifndef OPENGLINTEGRATION_H
#define OPENGLINTEGRATION_H

// Called before the application object exists. On an X11 desktop Qt's xcb
// platform loads its OpenGL integration at start (GLX: libGL, Mesa's
// drivers and LLVM, some 50 MB and a good part of the start-up) so that
// any window could draw with OpenGL. This program paints with the raster
// engine only and has no OpenGL widget, so the integration is switched off
// through QT_XCB_GL_INTEGRATION, unless the user set that variable: a
// value of theirs, empty included, is left as it is. Other platforms do not
// read it.
void turnOffUnusedOpenGl();

#endif
