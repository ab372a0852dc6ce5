// The sky: sun, moon, sky dome and clouds.
#pragma once

// A forward declaration is enough because only pointers to the device appear here, which keeps
// d3d9.h out of the including files.
struct IDirect3DDevice9;

class YorvuSun {
public:
    YorvuSun(float longitude_, float latitude_) : longitude(longitude_), latitude(latitude_) {}
    bool Create(IDirect3DDevice9*) { return true; }
    float longitude;
    float latitude;
    // The sun's light colour, 0 to 255 a component.
    float colour[4] = {};
};

class YorvuMoon {
public:
    YorvuMoon(float longitude_, float latitude_) : longitude(longitude_), latitude(latitude_) {}
    bool Create(IDirect3DDevice9*) { return true; }
    float longitude;
    float latitude;
};

class DXSkyDome {
public:
    // Latitude comes first here but second in YorvuSun and YorvuMoon; all are floats, so the
    // compiler accepts swapped arguments silently.
    DXSkyDome(float latitude_, float longitude_) : latitude(latitude_), longitude(longitude_) {}
    bool Create(IDirect3DDevice9*, float, bool) { return true; }
    float latitude;
    float longitude;
};

class DXClouds {
public:
    bool Create(IDirect3DDevice9*) { return true; }
};
