#pragma once
// Photos of the scene: what some of its objects show (a look without the controls around it),
// kept as a picture where the player keeps pictures.

#include <string>
#include <vector>

class GameObject;

struct PhotoResult {
  bool saved = false;
  // Where the picture went, or would have gone, as the player would look for it ("~/Pictures");
  // empty where there is no such place.
  std::string place;
  std::string file;   // the picture's full path, for the log; empty where it is not a file
  std::string error;  // why it was not kept, for the log
};

class IPhotoCamera {
 public:
  virtual ~IPhotoCamera() = default;
  // Draws `subjects` with everything under them as the screen shows them now, over the main
  // camera's background and without anything else, and keeps the picture.
  virtual PhotoResult TakePhoto(const std::vector<const GameObject*>& subjects) = 0;
};
