in vec2 vUv;
flat in vec4 vColor;
#ifndef UNTEXTURED
uniform sampler2D uTexture;
#endif
out vec4 fragColor;

void main() {
#ifdef UNTEXTURED
  fragColor = vColor;
#else
  fragColor = texture(uTexture, vUv) * vColor;
#endif
}
