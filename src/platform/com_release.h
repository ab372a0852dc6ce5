// Releases a COM object held by the pointer and clears the pointer.
#pragma once

template <typename T>
void ReleaseCom(T*& object)
{
    if (object != nullptr)
        object->Release();
    object = nullptr;
}
