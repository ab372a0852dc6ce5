/*
 * Finds sounds by name, loading them on demand, and drives their playback, volume, fades and
 * removal. FindSound falls back to LoadSound, which reads the pack entry and passes an Ogg stream
 * to CreateSoundBuffer; the index that comes back is what StartSound and StopSound take. One-shots
 * differ: the loaded sound is a silent source, and each play is a separate duplicate in m_playing.
 * Init has to succeed first, because GetList answers null while m_open is false. After that,
 * Update and then FadeStep run once a frame.
 */
#include "audio/sound_manager.h"

#include "audio/ogg_stream.h"
#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "core/text.h"

namespace {

// Sound names become pack entry names (loose files in loose-file mode):
// letters, digits, '_', '-' and blanks only.
bool IsSoundName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    // Dots and slashes fail here, so a name such as "../x" is refused at its first character and
    // cannot lead to another folder in loose-file mode.
    for (const char* c = name; *c != '\0'; ++c) {
        const bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
        const bool digit = *c >= '0' && *c <= '9';
        if (!letter && !digit && *c != '_' && *c != '-' && *c != ' ')
            return false;
    }
    return true;
}

// These two kinds need a 3D buffer, so CreateSoundBuffer demands mono data for them and queries
// their 3D parameters.
bool Is3DKind(int32_t kind) { return kind == SoundKindEmitter || kind == SoundKindOneShot; }

// Each prefix ends in a colon and a blank because the sound name is appended straight after it. A
// code without a case adds no prefix.
const char* SoundErrorText(YSoundError error)
{
    switch (error) {
    case YSoundError::Allocated: return "Allocated: ";
    case YSoundError::BadFormat: return "Bad Format: ";
    case YSoundError::BufferTooSmall: return "Buffer Too Small: ";
    case YSoundError::ControlUnavailable: return "Control Unavailable: ";
    case YSoundError::Ds8Required: return "DS8 Required: ";
    case YSoundError::InvalidCall: return "Invalid Call: ";
    case YSoundError::InvalidParam: return "Invalid Param: ";
    case YSoundError::NoAggregation: return "No Aggregation: ";
    case YSoundError::OutOfMemory: return "Out Of Memory: ";
    case YSoundError::Uninitialized: return "Uninitialized: ";
    case YSoundError::Unsupported: return "Unsupported: ";
    default: return "";
    }
}

} // namespace

YSoundManager::YSoundManager(std::unique_ptr<YSoundDevice> device)
    : m_device(std::move(device)), m_owner(std::this_thread::get_id())
{
}

// Harmless after an earlier ReleaseAll: the lists are empty by then and m_open is false, so the
// device is not closed twice.
YSoundManager::~YSoundManager() { ReleaseAll(); }

bool YSoundManager::Init(void* window)
{
    m_window = window;
    m_open = m_device != nullptr && m_device->Open(window);
    return m_open;
}

bool YSoundManager::CreatePrimaryBuffer()
{
    if (!m_open)
        return false;
    const char* error = m_device->CreateListener(m_listener);
    // UpdateListener does nothing while this is false, but sounds can still be loaded and played.
    m_hasListener = error == nullptr;
    if (error != nullptr)
        return ReportError(nullptr, error);
    return true;
}

YSoundManager::SoundList* YSoundManager::GetList(int32_t kind)
{
    if (!m_open || kind < 1 || kind > KindCount)
        return nullptr;
    // Kinds count from 1 and the array from 0, so kind 5 is m_lists[4].
    return &m_lists[kind - 1];
}

YSound* YSoundManager::SoundAt(int32_t kind, int32_t index)
{
    // A failed lookup's -1 may be passed in unchecked and gives null. The pointer returned
    // survives growth of the list, since the list holds owning pointers, but not the erasing of
    // that sound.
    SoundList* list = GetList(kind);
    if (list == nullptr || index < 0 || static_cast<size_t>(index) >= list->size())
        return nullptr;
    return (*list)[static_cast<size_t>(index)].get();
}

int32_t YSoundManager::FindSound(int32_t kind, const char* name)
{
    SoundList* list = GetList(kind);
    if (list == nullptr || name == nullptr)
        return -1;
    for (size_t i = 0; i < list->size(); ++i) {
        YSound& sound = *(*list)[i];
        if (TextEqualsNoCase(sound.name, name)) {
            // Restarting the age keeps a kind-5 source in use from being unloaded by Update.
            sound.age = 0;
            return static_cast<int32_t>(i);
        }
    }
    // A name that already failed is answered from memory, without opening the pack again.
    if (IsKnownMissing(name))
        return -1;
    return LoadSound(name, kind);
}

bool YSoundManager::IsKnownMissing(const char* name) const
{
    for (const std::string& missing : m_missing) {
        if (TextEqualsNoCase(missing.c_str(), name))
            return true;
    }
    return false;
}

void YSoundManager::NoteMissing(const char* name)
{
    if (IsKnownMissing(name))
        return;
    ReportWarning(YTextLong("Sound not found: ") + name);
    // The cap bounds the memory used. Once 256 names are held, a further missing name is still
    // reported but not remembered, so it is searched for again next time.
    if (m_missing.size() < MaxMissingNames)
        m_missing.emplace_back(name);
}

int32_t YSoundManager::LoadSound(const char* name, int32_t kind)
{
    if (GetList(kind) == nullptr || name == nullptr)
        return -1;
    if (!IsSoundName(name)) {
        NoteMissing(name);
        return -1;
    }
    std::unique_ptr<YPacker> pack(OpenPack("Sound"));
    // Stays null when the pack did not open, so the single null test below covers that case as
    // well as an entry that was not loaded.
    uint8_t* data = nullptr;
    uint32_t size = 0;
    const YTextLong entry = YTextLong(name) + ".ogg";
    if (pack != nullptr)
        pack->Load(entry, data, size);
    if (data == nullptr) {
        NoteMissing(name);
        return -1;
    }
    int32_t index = -1;
    {
        // The stream reads directly from data, so this inner block ends its life before delete[]
        // frees those bytes. Data that does not open as Ogg leaves index at -1 and is not noted as
        // missing.
        OggMemoryBlock block;
        block.data = data;
        block.size = size;
        OggStream stream;
        if (stream.Open(block))
            index = CreateSoundBuffer(name, stream, kind);
    }
    delete[] data;
    return index;
}

// The sound joins its list only as the last step, so each failure on the way returns -1 with the
// list unchanged and the unfinished sound destroyed by its unique_ptr.
int32_t YSoundManager::CreateSoundBuffer(const char* name, OggStream& stream, int32_t kind)
{
    SoundList* list = GetList(kind);
    if (list == nullptr || !stream.IsOpen())
        return -1;
    YSoundFormat format;
    const int32_t channels = stream.Channels();
    const int32_t rate = stream.Rate();
    if (channels < 1 || channels > 8 || rate < 1)
        return -1;
    format.channels = static_cast<uint16_t>(channels);
    format.rate = static_cast<uint32_t>(rate);
    const bool threeD = Is3DKind(kind);
    if (threeD && channels > 1) {
        ReportError(nullptr, YTextLong("3D Sound Must Be Mono: ") + name);
        return -1;
    }
    const int64_t frames = stream.TotalFrames();
    // The size is worked out in 64 bits and checked before it is narrowed to uint32_t. For
    // example, 44100 frames of 4 bytes each make 176400 bytes.
    const int64_t bytes = frames * format.BlockAlign();
    if (frames <= 0 || bytes > 0x7FFFFFFF)
        return -1;
    YSoundError error = YSoundError::None;
    std::unique_ptr<YSoundBuffer> buffer =
        m_device->CreateBuffer(format, static_cast<uint32_t>(bytes), threeD, error);
    if (buffer == nullptr) {
        YTextLong text("CreateSoundBuffer Error ");
        text.Append(SoundErrorText(error));
        text.Append(name);
        ReportError(nullptr, text);
        return -1;
    }
    std::unique_ptr<YSound> sound(new YSound());
    uint32_t capacity = 0;
    if (uint8_t* out = buffer->Lock(capacity)) {
        // Records what the decoder returned, and Unlock is given that figure, not the full
        // capacity.
        sound->size = DecodeOggInto(stream, out, capacity);
        buffer->Unlock(out, sound->size);
    }
    sound->name = name;
    sound->buffer = std::move(buffer);
    stream.Close();
    if (threeD) {
        if (!sound->buffer->Query3D(sound->params)) {
            ReportWarning(YTextLong("LoadSound Unable To Retrieve 3D Buffer For Sound: ") + name);
            return -1;
        }
        sound->has3D = true;
    }
    // A new sound starts at the current settings: an ambient factor of 0.5 with a master of 0.8
    // gives 0.4.
    sound->SetGroupVolume(GroupFactor(kind) * masterVolume);
    list->push_back(std::move(sound));
    return static_cast<int32_t>(list->size() - 1);
}

// Kind 4 shares the ambient factor with kind 1, and kinds 2 and 5 fall to the general one.
float YSoundManager::GroupFactor(int32_t kind) const
{
    switch (kind) {
    case SoundKindAmbient:
    case SoundKindEmitter: return ambientVolume;
    case SoundKindTheme: return musicVolume;
    default: return generalVolume;
    }
}

void YSoundManager::SetVolume(int32_t group, float value)
{
    if (group == SoundGroupMaster) {
        // Stored before ReapplyVolumes, which reads it back for each list.
        masterVolume = value;
        ReapplyVolumes();
        return;
    }
    // The stored factor matters beyond this call: CreateSoundBuffer and ReapplyVolumes read it
    // through GroupFactor.
    switch (group) {
    case 1:
    case 4: ambientVolume = value; break;
    case 3: musicVolume = value; break;
    case 5: generalVolume = value; break;
    default: break;
    }
    if (SoundList* list = GetList(group)) {
        for (std::unique_ptr<YSound>& sound : *list)
            sound->SetGroupVolume(value * masterVolume);
    }
}

void YSoundManager::ReapplyVolumes()
{
    // Duplicates in m_playing are not visited; they keep the group volume they were started with.
    for (int32_t kind = 1; kind <= KindCount; ++kind) {
        for (std::unique_ptr<YSound>& sound : m_lists[kind - 1])
            sound->SetGroupVolume(GroupFactor(kind) * masterVolume);
    }
}

void YSoundManager::SetSoundVolume(int32_t kind, int32_t index, float fraction)
{
    if (YSound* sound = SoundAt(kind, index))
        sound->SetVolume(masterVolume * fraction);
}

void YSoundManager::SetMinDistance(int32_t index, float value)
{
    if (YSound* sound = SoundAt(SoundKindEmitter, index))
        sound->minDistance = value;
}

void YSoundManager::SetMaxDistance(int32_t index, float value)
{
    if (YSound* sound = SoundAt(SoundKindEmitter, index))
        sound->maxDistance = value;
}

void YSoundManager::StartSound(int32_t kind, int32_t index, bool loop, int32_t fadeMs, const YVector3* position,
                               const YVector3* velocity)
{
    YSound* sound = SoundAt(kind, index);
    if (sound == nullptr)
        return;
    // Repeated calls do not restart a sound that is already playing. One that is fading out passes
    // this test and is started again.
    if (sound->IsPlaying() && sound->fadingOut == 0)
        return;
    if (fadeMs != 0)
        sound->BeginFade(true, fadeMs);
    else
        sound->fadingIn = sound->fadingOut = 0; // a fade-out would stop the restarted sound
    sound->SetSources(position, velocity);
    // The emitter's 3D state is applied before playback begins, without waiting for the next
    // Update.
    if (kind == SoundKindEmitter && sound->buffer != nullptr) {
        sound->buffer->Query3D(sound->params);
        sound->Apply3D();
    }
    PlaySoundBuffer(*sound, loop, 1.0f);
}

void YSoundManager::StopSound(int32_t kind, int32_t index, int32_t fadeMs)
{
    YSound* sound = SoundAt(kind, index);
    if (sound == nullptr || !sound->IsPlaying())
        return;
    if (fadeMs != 0) {
        // A second call during a fade-out must not start the fade afresh. The sound keeps playing
        // when this returns; ending it is left to the fade.
        if (sound->fadingOut == 0)
            sound->BeginFade(false, fadeMs);
        return;
    }
    sound->fadingIn = sound->fadingOut = 0;
    sound->buffer->Stop();
}

void YSoundManager::ReleaseSound(int32_t kind, int32_t index)
{
    YSound* sound = SoundAt(kind, index);
    if (sound == nullptr)
        return;
    if (sound->buffer != nullptr)
        sound->buffer->Stop();
    sound->Release();
    // Without its old name the record no longer matches in FindSound, so the next request for that
    // sound loads a new one at the end of the list.
    sound->name = "";
    sound->fadingIn = sound->fadingOut = 0;
    // Zero also takes the record out of reach of StopAttachedSounds.
    sound->references = 0;
    sound->SetSources(nullptr, nullptr);
}

bool YSoundManager::SoundPlayGeneral(const YVector3* position, const YVector3* velocity, bool attach,
                                     const char* name)
{
    if (name == nullptr)
        return false;
    // The lists and the device have no lock, so another thread may only leave a request. It holds
    // copies because the caller's name and vectors may be gone by the time it is played, and for
    // the same reason attach is not carried over.
    if (!IsOwnerThread()) {
        PostedSound request;
        request.name = name;
        if (position != nullptr)
            request.position = *position;
        if (velocity != nullptr)
            request.velocity = *velocity;
        YScopedLock hold(m_postLock);
        // With 32 requests waiting, the 33rd is refused with false.
        if (m_posted.size() >= MaxPostedSounds)
            return false;
        m_posted.push_back(std::move(request));
        return true;
    }
    const int32_t index = FindSound(SoundKindOneShot, name);
    YSound* source = SoundAt(SoundKindOneShot, index);
    if (source == nullptr || source->buffer == nullptr)
        return false;
    std::unique_ptr<YSound> sound(new YSound());
    // Each play gets its own buffer, so one sound can overlap itself while the source stays
    // available for the next request.
    sound->buffer = m_device->Duplicate(*source->buffer);
    if (sound->buffer == nullptr || !sound->buffer->Query3D(sound->params)) {
        ReportWarning(YTextLong("SoundPlayGeneral Unable To Retrieve 3D Buffer For Sound: ") + name);
        return false;
    }
    sound->has3D = true;
    sound->name = source->name;
    sound->size = source->size;
    // A nonzero count marks the duplicate as attached, which StopAttachedSounds checks.
    sound->references = attach ? 1 : 0;
    sound->groupVolume = generalVolume * masterVolume;
    sound->minDistance = 2.0f;
    sound->maxDistance = OneShotMaxDistance;
    if (attach) {
        // These are the caller's own pointers, not copies. The vectors must outlive the sound, or
        // StopAttachedSounds must be called with the same position pointer before they go.
        sound->positionSource = position;
        sound->velocitySource = velocity;
    } else {
        sound->SetSources(position, velocity);
    }
    sound->Apply3D();
    // Taken before the move, because sound is null afterwards. The object itself stays where it
    // is, so the reference remains valid.
    YSound& playing = *sound;
    m_playing.push_back(std::move(sound));
    PlaySoundBuffer(playing, false, 1.0f);
    return true;
}

bool YSoundManager::PlayTheme(const char* name)
{
    SoundList* themes = GetList(SoundKindTheme);
    if (themes == nullptr || name == nullptr)
        return false;
    // One theme at a time: another one goes, this one is kept and replayed.
    for (size_t i = themes->size(); i-- > 0;) {
        // Walking from the end means an erase shifts only entries already visited. With three
        // themes, i takes the values 2, 1 and 0, and the test before the decrement stops the
        // unsigned index from wrapping.
        if (!TextEqualsNoCase((*themes)[i]->name, name)) {
            (*themes)[i]->Release();
            themes->erase(themes->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The previous theme is already gone here, even if the new one then fails to load.
    if (themes->empty() && LoadSound(name, SoundKindTheme) < 0)
        return false;
    YSound& theme = *themes->front();
    // Cancels a fade left by FadeOutTheme, which would otherwise carry on into the replay.
    theme.fadingIn = theme.fadingOut = 0;
    return PlaySoundBuffer(theme, false, 1.0f);
}

void YSoundManager::FadeOutTheme(const char* name)
{
    SoundList* themes = GetList(SoundKindTheme);
    if (themes == nullptr || name == nullptr)
        return;
    for (std::unique_ptr<YSound>& theme : *themes) {
        // A theme already fading keeps its progress when this is called again.
        if (TextEqualsNoCase(theme->name, name) && theme->fadingOut == 0)
            theme->BeginFade(false, ThemeFadeMs);
    }
}

void YSoundManager::StopAttachedSounds(const YVector3* positionSource)
{
    for (SoundList* list : {&m_playing, &m_lists[SoundKindOneShot - 1]}) {
        for (size_t i = list->size(); i-- > 0;) {
            YSound& sound = *(*list)[i];
            // Compares addresses, not coordinates, so another owner standing at the same spot
            // keeps its sounds.
            if (sound.references != 0 && sound.positionSource == positionSource) {
                sound.Release();
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}

void YSoundManager::PlayPostedSounds()
{
    std::vector<PostedSound> posted;
    {
        YScopedLock hold(m_postLock);
        // The swap empties the queue in one short step, so posting threads do not wait while
        // sounds are loaded and started below.
        posted.swap(m_posted);
    }
    for (const PostedSound& request : posted)
        SoundPlayGeneral(&request.position, &request.velocity, false, request.name.c_str());
}

void YSoundManager::UpdateListener()
{
    // Read once, so the null test and the uses below see the same pointer even if another thread
    // changes the source meanwhile.
    const YPosition* source = m_listenerSource.load();
    if (!m_hasListener || source == nullptr)
        return;
    m_listener.distanceFactor = 1.0f;
    // A factor of 0 switches the Doppler effect off, so listener movement does not bend the pitch.
    m_listener.dopplerFactor = 0.0f;
    m_listener.velocity = YVector3();
    m_listener.position = YVector3(source->x, source->y, source->z);
    m_listener.front = DirectionFromAngles(YVector3(source->pitch, source->yaw, source->roll));
    m_device->SetListener(m_listener);
}

void YSoundManager::Update(uint32_t elapsedMs)
{
    if (!m_open)
        return;
    // Requests go first so that they start in this frame, and the listener is moved before the 3D
    // passes so that sounds are placed against its new position.
    PlayPostedSounds();
    UpdateListener();
    for (std::unique_ptr<YSound>& sound : m_lists[SoundKindEmitter - 1])
        sound->Apply3D();
    for (size_t i = m_playing.size(); i-- > 0;) {
        if (!m_playing[i]->IsPlaying()) {
            m_playing[i]->Release();
            m_playing.erase(m_playing.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    SoundList& sources = m_lists[SoundKindOneShot - 1];
    for (size_t i = sources.size(); i-- > 0;) {
        sources[i]->age += elapsedMs;
        // Exactly 60000 ms is still kept. With 100 ms frames and no new request, the source goes
        // when its age reaches 60100. Erasing shifts later entries, so a kind-5 index should not
        // be held across frames.
        if (sources[i]->age > SourceUnloadMs) {
            sources[i]->Release();
            sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (std::unique_ptr<YSound>& sound : m_playing) {
        if (sound->IsPlaying())
            sound->Apply3D();
    }
}

void YSoundManager::FadeStep(uint32_t elapsedMs)
{
    for (int32_t kind : {SoundKindInterface, SoundKindTheme, SoundKindAmbient}) {
        for (std::unique_ptr<YSound>& sound : m_lists[kind - 1])
            sound->FadeStep(elapsedMs);
    }
}

void YSoundManager::ReleaseDevice()
{
    // Sounds let go of their buffers before the device that created them is closed.
    for (SoundList& list : m_lists) {
        for (std::unique_ptr<YSound>& sound : list)
            sound->Release();
        list.clear();
    }
    for (std::unique_ptr<YSound>& sound : m_playing)
        sound->Release();
    m_playing.clear();
    if (m_open)
        m_device->Close();
    m_open = false;
    m_hasListener = false;
}

void YSoundManager::ReleaseAll()
{
    ReleaseDevice();
    // clear() keeps a vector's capacity; swapping with an empty temporary gives that memory back
    // too.
    SoundList().swap(m_playing);
    for (SoundList& list : m_lists)
        SoundList().swap(list);
    // Other threads may still be posting, so the queue is emptied under its lock.
    YScopedLock hold(m_postLock);
    m_posted.clear();
}
