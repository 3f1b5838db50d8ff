// Depth only, from the sun.
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uLightViewProj;

void main() {
  gl_Position = uLightViewProj * (iModel * vec4(aPosition, 1.0));
}
